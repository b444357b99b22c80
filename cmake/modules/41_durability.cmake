# Storage that outlives kills, full disks and a second copy of the game: whole-file writes and
# the data directory's lock beside the database seam, used by the desktop services as well.
target_sources(zorvel_database PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/storage.cpp)
target_link_libraries(zorvel_sdk PUBLIC zorvel_database)

# Finds and completions as the database sees them, and a whole level killed at every write.
zorvel_test(durability_play_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/durability/findDurabilityTest.cpp
    LIBS zorvel_game)
zorvel_test(durability_kill_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/durability/levelKillTest.cpp
    LIBS zorvel_game zorvel_startup_fixture)

zorvel_test(durability_storage_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/durability/storageFaultTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/durability/childWaitTest.cpp
    LIBS zorvel_startup_fixture zorvel_game)

# The game binary itself, started as real processes.
zorvel_test(durability_game_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/durability/gameStopsTest.cpp
    LIBS zorvel_startup_fixture)
target_compile_definitions(durability_game_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
add_dependencies(durability_game_tests zorvel assets)
