# The start-up spine: tests of gv, the database module with its upgrade and crash safety, and the
# launch scene; benchmarks of saved-state writes, the upgrade and the launch.
add_library(zorvel_startup_fixture STATIC tests/startup/gameDbFixture.cpp)
zorvel_defaults(zorvel_startup_fixture)
target_link_libraries(zorvel_startup_fixture PUBLIC zorvel_database)

zorvel_test(startup_db_tests
    SOURCES tests/startup/dbTest.cpp
    LIBS zorvel_startup_fixture zorvel_game PkgConfig::SDL2)

zorvel_test(startup_db_upgrade_tests
    SOURCES tests/startup/dbUpgradeTest.cpp
    LIBS zorvel_startup_fixture zorvel_game PkgConfig::SDL2)

zorvel_test(startup_db_crash_tests
    SOURCES tests/startup/dbCrashTest.cpp
    LIBS zorvel_startup_fixture zorvel_game PkgConfig::SDL2)

zorvel_test(startup_gv_tests
    SOURCES tests/startup/gvTest.cpp
    LIBS zorvel_game)

# The renderer's header (the kill test waits for its picture decodes before it forks) needs SDL.
zorvel_test(startup_launch_tests
    SOURCES tests/startup/launchTest.cpp
    LIBS zorvel_startup_fixture zorvel_game PkgConfig::SDL2)

# Benchmarks; run them from an optimised build (the release preset) so the ratios mean something.
add_executable(startup_bench bench/startup/spineBench.cpp tests/startup/gameDbFixture.cpp)
zorvel_defaults(startup_bench)
target_compile_definitions(startup_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
target_link_libraries(startup_bench PRIVATE zorvel_game zorvel_bench_report)
add_dependencies(startup_bench assets)
add_custom_target(startup_bench_run COMMAND startup_bench DEPENDS startup_bench USES_TERMINAL)
add_dependencies(bench startup_bench_run)

# The launch to its first frame (consent overlay, main menu) against decoding the pictures it
# loads alone; run by `bench`.
add_executable(launch_bench bench/startup/launchBench.cpp)
zorvel_defaults(launch_bench)
target_compile_definitions(launch_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
target_link_libraries(launch_bench PRIVATE zorvel_game zorvel_bench_report PkgConfig::SDL2)
add_dependencies(launch_bench assets)
add_custom_target(launch_bench_run COMMAND launch_bench DEPENDS launch_bench USES_TERMINAL)
add_dependencies(bench launch_bench_run)
