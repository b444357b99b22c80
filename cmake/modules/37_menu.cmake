# The main menu: scenario tests through the headless driver over the built asset tree, from the
# launch screen on.
zorvel_test(menu_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/menu/menuFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/menu/menuScenarioTest.cpp
    LIBS zorvel_game)

# The menu's pictures for review; they stay in menu-screens/ of the build tree.
zorvel_test(menu_screen_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/menu/menuFixture.cpp ${PROJECT_SOURCE_DIR}/tests/menu/menuScreensTest.cpp
    LIBS zorvel_game)
target_compile_definitions(menu_screen_tests PRIVATE MENU_SCREEN_DIR="${CMAKE_BINARY_DIR}/menu-screens")
