# The SDK seams (adverts, analytics, game services, local notifications) and the desktop's working
# implementations behind them: house adverts, an analytics file, a local game-services account
# with its screens, and a stored reminder schedule.
file(GLOB zorvel_sdk_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/sdk/*.cpp)
add_library(zorvel_sdk STATIC ${zorvel_sdk_sources})
zorvel_defaults(zorvel_sdk)
target_link_libraries(zorvel_sdk PUBLIC zorvel_common nlohmann_json::nlohmann_json)
target_link_libraries(zorvel_sdk PUBLIC zorvel_engine zorvel_engine_core)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_sdk)
