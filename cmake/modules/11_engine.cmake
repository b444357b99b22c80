# The engine runtime: SDL renderer, SDL_ttf text, audio, system services, the app with its loop,
# events, command line and headless driver; the `zorvel` executable, its tests and the draw benchmark.
pkg_check_modules(ZORVEL_AUDIO_DECODERS REQUIRED IMPORTED_TARGET libmpg123 vorbisfile)

set(zorvel_engine_sources
    src/platform/system.cpp
    src/platform/resources.cpp
    src/platform/files.cpp
    src/platform/gameThread.cpp
    src/platform/runtime_commandLine.cpp
    src/platform/text.cpp
    src/platform/imageDecoder.cpp
    src/platform/render.cpp
    src/platform/audio.cpp
    src/platform/driver.cpp
    src/platform/app.cpp)
# Who owns the window's loop, where progress is kept and when the assets arrive differ in a
# browser page.
if(EMSCRIPTEN)
    list(APPEND zorvel_engine_sources src/platform/web/windowLoop_web.cpp src/platform/web/assetArrival_web.cpp)
else()
    list(APPEND zorvel_engine_sources src/platform/windowLoop.cpp src/platform/assetArrival.cpp)
endif()
add_library(zorvel_engine STATIC ${zorvel_engine_sources})
zorvel_defaults(zorvel_engine)
# SDL stays inside the platform: game code that included it by accident would not build.
target_link_libraries(zorvel_engine PUBLIC zorvel_common nlohmann_json::nlohmann_json Threads::Threads
                                    PRIVATE PkgConfig::SDL2 PkgConfig::ZORVEL_AUDIO_DECODERS)
# The version the system services report; the game's configuration states the same number.
target_compile_definitions(zorvel_engine PRIVATE ZORVEL_APP_VERSION="${PROJECT_VERSION}")
target_link_libraries(zorvel_engine PUBLIC zorvel_engine_core)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_engine)

# The game. Its other libraries are linked by the root CMakeLists from ZORVEL_GAME_LIBS.
add_executable(zorvel src/main.cpp)
zorvel_defaults(zorvel)
target_compile_definitions(zorvel PRIVATE ZORVEL_APP_VERSION="${PROJECT_VERSION}")

# Runtime tests: they make their own small pictures, sounds and fonts' texts.
pkg_check_modules(ZORVEL_TEST_ENCODERS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
find_library(ZORVEL_LAME_LIBRARY mp3lame REQUIRED)
zorvel_test(zorvel_runtime_tests
    SOURCES tests/platform/runtime/fixtures.cpp
            tests/platform/runtime/system_test.cpp
            tests/platform/runtime/commandLine_test.cpp
            tests/platform/runtime/audio_test.cpp
            tests/platform/runtime/text_test.cpp
            tests/platform/runtime/render_test.cpp
            tests/platform/runtime/driver_test.cpp
            tests/platform/runtime/resources_test.cpp
            tests/platform/runtime/redraw_test.cpp
            tests/platform/runtime/wake_test.cpp
            tests/platform/runtime/textureLife_test.cpp
    LIBS zorvel_engine zorvel_engine_core PkgConfig::SDL2 PkgConfig::ZORVEL_AUDIO_DECODERS PkgConfig::ZORVEL_TEST_ENCODERS ${ZORVEL_LAME_LIBRARY})
target_compile_definitions(zorvel_runtime_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
add_dependencies(zorvel_runtime_tests zorvel)

# The window's modes on a bare X server the test starts itself (Xvfb, no window manager). The X
# client libraries keep allocations of their own for the life of the process, so the program turns
# the leak check off for itself.
add_executable(window_tests tests/platform/runtime/fullscreen_test.cpp)
zorvel_defaults(window_tests)
target_link_libraries(window_tests PRIVATE zorvel_engine zorvel_engine_core PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
gtest_discover_tests(window_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
set_property(GLOBAL APPEND PROPERTY ZORVEL_TESTS window_tests)

# The draw benchmark, run by `bench`: the display tree against its own draws replayed (the frame
# benchmarks' support library, bench/support, is made in 35_play.cmake).
add_executable(zorvel_draw_bench bench/engine/drawBench.cpp)
zorvel_defaults(zorvel_draw_bench)
target_link_libraries(zorvel_draw_bench PRIVATE zorvel_bench_frame)
add_dependencies(zorvel_draw_bench assets)
add_custom_target(zorvel_draw_bench_run COMMAND zorvel_draw_bench DEPENDS zorvel_draw_bench
                  COMMENT "Display tree draw benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_draw_bench_run)
