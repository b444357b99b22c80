# The engine runtime: SDL renderer, SDL_ttf text, audio, system services, the app with its loop,
# events, command line and headless driver; the `zorvel` executable, its tests and the draw benchmark.
pkg_check_modules(ZORVEL_AUDIO_DECODERS REQUIRED IMPORTED_TARGET libmpg123 vorbisfile)

set(zorvel_engine_sources
    src/platform/system.cpp
    src/platform/runtime_commandLine.cpp
    src/platform/text.cpp
    src/platform/render.cpp
    src/platform/audio.cpp)
add_library(zorvel_engine STATIC ${zorvel_engine_sources})
zorvel_defaults(zorvel_engine)
target_link_libraries(zorvel_engine PUBLIC zorvel_common PkgConfig::SDL2 PkgConfig::ZORVEL_AUDIO_DECODERS
                                           nlohmann_json::nlohmann_json Threads::Threads)
target_compile_definitions(zorvel_engine PRIVATE ZORVEL_DEFAULT_RESOURCES="${ZORVEL_ASSETS_DIR}")
if(TARGET zorvel_engine_core)
    target_link_libraries(zorvel_engine PUBLIC zorvel_engine_core)
endif()
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_engine)
