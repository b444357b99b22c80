# The whole game as a player meets it: a test player that taps tiles by what a dump shows, the
# game binary driven through a pipe, journeys over the real screens and a whole-game kill test.
add_library(zorvel_level_player STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/levelPlayer.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/gameProcess.cpp)
zorvel_defaults(zorvel_level_player)
target_link_libraries(zorvel_level_player PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json)

zorvel_test(journey_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/journeys/journeyFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/playerTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/autopilot.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/newPlayerJourneyTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/gameKillTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/progressJourneyTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/voiceJourneyTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/journeys/doubleTapTest.cpp
    LIBS zorvel_level_player)
target_compile_definitions(journey_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
add_dependencies(journey_tests zorvel assets)

# Which screens the journeys showed: each journey writes a record of the scenes and overlays its
# dumps found on show into journey-screens/ of the build tree, and a check after them all fails
# when a screen the game registers is in none. CTest fixtures order it: the records are cleared,
# then every journey runs, then the check (`ctest -R JourneyScreens` runs the journeys with it).
set(zorvel_journey_screens ${CMAKE_BINARY_DIR}/journey-screens)
target_sources(journey_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/journeys/screensSeen.cpp)
target_compile_definitions(journey_tests PRIVATE ZORVEL_JOURNEY_SCREENS_DIR="${zorvel_journey_screens}")

add_test(NAME JourneyScreens.RecordsCleared COMMAND ${CMAKE_COMMAND} -E rm -rf ${zorvel_journey_screens})
set_tests_properties(JourneyScreens.RecordsCleared PROPERTIES FIXTURES_SETUP journeyScreensCleared)
# The journeys' tests are discovered from the built program, so their properties are set where
# CTest reads the discovered list, after it.
set(zorvel_journey_fixtures ${CMAKE_BINARY_DIR}/journey_screens_fixtures.cmake)
file(WRITE ${zorvel_journey_fixtures}
    "if(journey_tests_TESTS)\n"
    "  set_tests_properties(\${journey_tests_TESTS} PROPERTIES\n"
    "    FIXTURES_SETUP journeyScreens FIXTURES_REQUIRED journeyScreensCleared)\n"
    "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${zorvel_journey_fixtures})

add_executable(screen_coverage_tests
    ${PROJECT_SOURCE_DIR}/tests/journeys/screenCoverageTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/journeys/screensSeen.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/screenList.cpp)
zorvel_defaults(screen_coverage_tests)
target_link_libraries(screen_coverage_tests PRIVATE nlohmann_json::nlohmann_json GTest::gtest GTest::gtest_main)
target_compile_definitions(screen_coverage_tests PRIVATE
    ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZORVEL_JOURNEY_SCREENS_DIR="${zorvel_journey_screens}")
add_test(NAME JourneyScreens.EveryScreenIsShownInSomeJourney COMMAND screen_coverage_tests)
set_tests_properties(JourneyScreens.EveryScreenIsShownInSomeJourney PROPERTIES FIXTURES_REQUIRED journeyScreens)
