# The whole game as a player meets it: a test player that taps tiles by what a dump shows, the
# game binary driven through a pipe, journeys over the real screens and a whole-game kill test.
add_library(zorvel_level_player STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/levelPlayer.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/gameProcess.cpp)
zorvel_defaults(zorvel_level_player)
target_link_libraries(zorvel_level_player PUBLIC SQLite::SQLite3 nlohmann_json::nlohmann_json)

if(TARGET zorvel)
    zorvel_test(journey_tests
        SOURCES
            ${PROJECT_SOURCE_DIR}/tests/journeys/journeyFixture.cpp
            ${PROJECT_SOURCE_DIR}/tests/journeys/playerTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/journeys/autopilot.cpp
            ${PROJECT_SOURCE_DIR}/tests/journeys/newPlayerJourneyTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/journeys/gameKillTest.cpp
            ${PROJECT_SOURCE_DIR}/tests/journeys/progressJourneyTest.cpp
        LIBS zorvel_level_player)
    target_compile_definitions(journey_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
    add_dependencies(journey_tests zorvel assets)
endif()
