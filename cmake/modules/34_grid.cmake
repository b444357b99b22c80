# The syllable grid, word panel, word checker and saved level state: tests and the close-up
# benchmark. The display-free core is compiled straight into its tests, so they run without the
# engine.
set(zorvel_grid_core
    ${PROJECT_SOURCE_DIR}/src/scripts/game/slogCutter.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/gridLayout.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/levelState.cpp
    ${PROJECT_SOURCE_DIR}/src/scripts/game/wordChecker.cpp)

zorvel_test(grid_core_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/grid/slogCutterTest.cpp ${PROJECT_SOURCE_DIR}/tests/grid/gridLayoutTest.cpp ${PROJECT_SOURCE_DIR}/tests/grid/wordCheckerTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/grid/levelStateTest.cpp ${PROJECT_SOURCE_DIR}/tests/grid/playPropertyTest.cpp ${zorvel_grid_core}
    LIBS nlohmann_json::nlohmann_json)

# The tiles, the grid and the word panel on the display tree.
if(TARGET zorvel_engine AND TARGET zorvel_engine_core)
    zorvel_test(grid_display_tests
        SOURCES ${PROJECT_SOURCE_DIR}/tests/grid/gridFixture.cpp ${PROJECT_SOURCE_DIR}/tests/grid/gridDisplayTest.cpp
                ${PROJECT_SOURCE_DIR}/tests/grid/wordPanelTest.cpp
        LIBS zorvel_game)
endif()

# The same play property on the levels of the built database (skipped until it is built).
if(TARGET zorvel_database)
    zorvel_test(grid_content_tests
        SOURCES ${PROJECT_SOURCE_DIR}/tests/grid/contentDbTest.cpp ${zorvel_grid_core}
        LIBS zorvel_database nlohmann_json::nlohmann_json)
endif()
