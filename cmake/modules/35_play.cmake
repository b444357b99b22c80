# Playing a level: the game scene, the level play object, the pictures, the bars and the
# achievements. Scenario tests drive the headless game over the built asset tree.
zorvel_test(play_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/play/playScenarioTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/play/componentsTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/play/tutorialCreditTest.cpp
    LIBS zorvel_game)

# The game screen's pictures for review; they stay in play-screens/ of the build tree.
zorvel_test(play_screen_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp ${PROJECT_SOURCE_DIR}/tests/play/playScreensTest.cpp
    LIBS zorvel_game)
target_compile_definitions(play_screen_tests PRIVATE PLAY_SCREEN_DIR="${CMAKE_BINARY_DIR}/play-screens")

# What the frame benchmarks share (bench/support): the game started headless, a frame's own draws
# replayed as the baseline, both sides timed in turn and every figure recorded with its goal.
add_library(zorvel_bench_frame STATIC ${PROJECT_SOURCE_DIR}/bench/support/frameBench.cpp)
zorvel_defaults(zorvel_bench_frame)
target_include_directories(zorvel_bench_frame PUBLIC ${PROJECT_SOURCE_DIR}/bench/support)
# The frame benchmarks drive the renderer itself, so they see SDL as the platform does.
target_link_libraries(zorvel_bench_frame PUBLIC zorvel_game zorvel_bench_report PkgConfig::SDL2)
target_compile_definitions(zorvel_bench_frame PUBLIC ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")

# Frames of the game scene (frozen mid close-up, every frame of a word found, the first frame of a
# level) against their own draws replayed or a steady frame; run by `bench`.
add_executable(zorvel_play_bench ${PROJECT_SOURCE_DIR}/bench/play/gameFrameBench.cpp)
zorvel_defaults(zorvel_play_bench)
target_link_libraries(zorvel_play_bench PRIVATE zorvel_bench_frame)
add_dependencies(zorvel_play_bench assets)
add_custom_target(zorvel_play_bench_run COMMAND zorvel_play_bench DEPENDS zorvel_play_bench
                  COMMENT "Game scene frame benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_play_bench_run)
