# The syllable grid, word panel, word checker and saved level state: tests and the close-up
# benchmark. The display-free core is compiled straight into its tests, so they run without the
# engine.
set(zorvel_level_core
    ${PROJECT_SOURCE_DIR}/src/scripts/game/slogCutter.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/gridLayout.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/levelState.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/wordChecker.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/levelModel.cpp)

zorvel_test(level_core_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/level/slogCutterTest.cpp ${PROJECT_SOURCE_DIR}/tests/level/gridLayoutTest.cpp ${PROJECT_SOURCE_DIR}/tests/level/wordCheckerTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/level/levelStateTest.cpp ${PROJECT_SOURCE_DIR}/tests/level/playPropertyTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/level/levelModelTest.cpp ${zorvel_level_core}
    LIBS nlohmann_json::nlohmann_json)

# The tiles, the grid and the word panel on the display tree.
zorvel_test(level_display_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/level/gridFixture.cpp ${PROJECT_SOURCE_DIR}/tests/level/gridDisplayTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/level/wordPanelTest.cpp
    LIBS zorvel_game)

# The same play property on the levels of the built database (skipped until it is built).
zorvel_test(level_content_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/level/contentDbTest.cpp ${zorvel_level_core}
    LIBS zorvel_database nlohmann_json::nlohmann_json)
