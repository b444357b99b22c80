# The start-up spine: tests of gv, the database module with its upgrade and crash safety, and the
# launch scene; benchmarks of saved-state writes, the upgrade and the launch.
add_library(zorvel_spine_fixture STATIC tests/spine/gameDbFixture.cpp)
zorvel_defaults(zorvel_spine_fixture)
target_link_libraries(zorvel_spine_fixture PUBLIC zorvel_database)

zorvel_test(spine_db_tests
    SOURCES tests/spine/dbTest.cpp
    LIBS zorvel_spine_fixture zorvel_game)

zorvel_test(spine_db_upgrade_tests
    SOURCES tests/spine/dbUpgradeTest.cpp
    LIBS zorvel_spine_fixture zorvel_game)

zorvel_test(spine_db_crash_tests
    SOURCES tests/spine/dbCrashTest.cpp
    LIBS zorvel_spine_fixture zorvel_game)

zorvel_test(spine_gv_tests
    SOURCES tests/spine/gvTest.cpp
    LIBS zorvel_game)

zorvel_test(spine_launch_tests
    SOURCES tests/spine/launchTest.cpp
    LIBS zorvel_spine_fixture zorvel_game)

# Benchmarks; run them from an optimised build (the release preset) so the ratios mean something.
add_executable(spine_bench bench/spine/spineBench.cpp tests/spine/gameDbFixture.cpp)
zorvel_defaults(spine_bench)
target_compile_definitions(spine_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
target_link_libraries(spine_bench PRIVATE zorvel_game zorvel_bench_report)
add_dependencies(spine_bench assets)
add_custom_target(spine_bench_run COMMAND spine_bench DEPENDS spine_bench USES_TERMINAL)
add_dependencies(bench spine_bench_run)

# The launch to its first frame (consent overlay, main menu) against decoding the pictures it
# loads alone; run by `bench`.
add_executable(launch_bench bench/spine/launchBench.cpp)
zorvel_defaults(launch_bench)
target_compile_definitions(launch_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
target_link_libraries(launch_bench PRIVATE zorvel_game zorvel_bench_report)
add_dependencies(launch_bench assets)
add_custom_target(launch_bench_run COMMAND launch_bench DEPENDS launch_bench USES_TERMINAL)
add_dependencies(bench launch_bench_run)
