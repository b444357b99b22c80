# The game itself: modules, components and scenes. Every .cpp under src/scripts and src/scenes
# belongs to it, so a new component needs no build change.
file(GLOB_RECURSE zorvel_game_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/scripts/*.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/*.cpp)
add_library(zorvel_game STATIC ${zorvel_game_sources})
zorvel_defaults(zorvel_game)
# Public, so the tests see whether the tester's unlock is in the game they test.
target_compile_definitions(zorvel_game PUBLIC ZORVEL_TESTER_UNLOCK=$<BOOL:${ZORVEL_TESTER_UNLOCK}>)
target_link_libraries(zorvel_game PUBLIC zorvel_common nlohmann_json::nlohmann_json)
target_link_libraries(zorvel_game PUBLIC zorvel_engine zorvel_engine_core zorvel_database zorvel_sdk)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_game)
