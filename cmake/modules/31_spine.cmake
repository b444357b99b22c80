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
