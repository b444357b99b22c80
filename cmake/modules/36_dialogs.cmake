# The dialogs: message boxes, coins for video, the rate and information dialogs, and the terms
# consent with the age gate. Scenario tests drive them over the headless game.
add_library(zorvel_dialogs_fixture STATIC
    ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
    ${PROJECT_SOURCE_DIR}/tests/dialogs/dialogFixture.cpp)
zorvel_defaults(zorvel_dialogs_fixture)
target_link_libraries(zorvel_dialogs_fixture PUBLIC zorvel_game GTest::gtest)
target_compile_definitions(zorvel_dialogs_fixture PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")

zorvel_test(dialogs_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/dialogs/messageDialogsTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/dialogs/rateTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/dialogs/coinsForVideoTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/dialogs/infoDialogsTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/dialogs/enterKeyTest.cpp
    LIBS zorvel_dialogs_fixture zorvel_game)

# The dialogs' pictures for review; they stay in dialog-screens/ of the build tree.
zorvel_test(dialog_screen_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/dialogs/dialogScreensTest.cpp
    LIBS zorvel_dialogs_fixture zorvel_game)
target_compile_definitions(dialog_screen_tests PRIVATE DIALOG_SCREEN_DIR="${CMAKE_BINARY_DIR}/dialog-screens")

# The terms consent and the age gate through the real launch scene, over the services' fake SDKs.
zorvel_test(dialogs_gate_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/dialogs/gateTest.cpp
    LIBS zorvel_services_fixture zorvel_game PkgConfig::SDL2)

# The same first start through the game binary and its headless driver, with the desktop's SDKs.
add_test(NAME Dialogs.FirstStartThroughTheDriver
         COMMAND zorvel --headless --screen 720x1280 --ads house
                 --script ${PROJECT_SOURCE_DIR}/tests/dialogs/firstStartScript.txt)
set_tests_properties(Dialogs.FirstStartThroughTheDriver PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 120)
