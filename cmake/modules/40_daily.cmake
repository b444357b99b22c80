# The daily puzzle: the wheel of themes, the daily game and the end screen. Scenario tests drive
# the headless game over the built asset tree with the house adverts behind the ad layer.
zorvel_test(daily_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/dailyFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/dailyFlowTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/wheelTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/dailyFromMenuTest.cpp
    LIBS zorvel_game)

# The daily screens' pictures for review; they stay in daily-screens/ of the build tree.
zorvel_test(daily_screen_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/dailyFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/daily/dailyScreensTest.cpp
    LIBS zorvel_game)
target_compile_definitions(daily_screen_tests PRIVATE DAILY_SCREEN_DIR="${CMAKE_BINARY_DIR}/daily-screens")

# One frame of the spinning wheel against its own draws replayed; run by `bench`.
add_executable(zorvel_daily_bench ${PROJECT_SOURCE_DIR}/bench/daily/wheelFrameBench.cpp)
zorvel_defaults(zorvel_daily_bench)
target_link_libraries(zorvel_daily_bench PRIVATE zorvel_bench_frame)
add_dependencies(zorvel_daily_bench assets)
add_custom_target(zorvel_daily_bench_run COMMAND zorvel_daily_bench DEPENDS zorvel_daily_bench
                  COMMENT "Spinning wheel frame benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_daily_bench_run)
