# The level end, the relay to the next level, the pause overlays and the tutorial's bubbles.
# Scenario tests drive the headless game over the built asset tree.
zorvel_test(levelend_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/levelEndFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/partsTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/tutorialTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/playFixesTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/pauseTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/levelEndTest.cpp
    LIBS zorvel_game PkgConfig::SDL2)  # SDL for the renderer's decode wait before a fork
target_include_directories(levelend_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/play)

# The screens' pictures for review; they stay in levelend-screens/ of the build tree.
zorvel_test(levelend_screen_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/levelEndFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/levelend/screensTest.cpp
    LIBS zorvel_game)
target_include_directories(levelend_screen_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/play)
target_compile_definitions(levelend_screen_tests PRIVATE LEVELEND_SCREEN_DIR="${CMAKE_BINARY_DIR}/levelend-screens")

# One frame of the level end mid-sequence against its own draws replayed; run by `bench`.
add_executable(zorvel_levelend_bench ${PROJECT_SOURCE_DIR}/bench/levelend/levelEndFrameBench.cpp)
zorvel_defaults(zorvel_levelend_bench)
target_link_libraries(zorvel_levelend_bench PRIVATE zorvel_bench_frame)
add_dependencies(zorvel_levelend_bench assets)
add_custom_target(zorvel_levelend_bench_run COMMAND zorvel_levelend_bench DEPENDS zorvel_levelend_bench
                  COMMENT "Level end frame benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_levelend_bench_run)
