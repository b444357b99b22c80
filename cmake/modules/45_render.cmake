# Window benchmarks under a display server at 1080x1920 and 720x1280, with the software and GL
# renderers: every screen at rest (frames presented against frames that change, CPU against a bare
# loop presenting as many frames), first frames from the tap, resident memory over 50 levels.
add_executable(zorvel_window_bench ${PROJECT_SOURCE_DIR}/bench/render/windowBench.cpp)
zorvel_defaults(zorvel_window_bench)
target_link_libraries(zorvel_window_bench PRIVATE zorvel_game zorvel_bench_report PkgConfig::SDL2)
target_compile_definitions(zorvel_window_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
add_dependencies(zorvel_window_bench assets)
add_custom_target(zorvel_window_bench_run COMMAND zorvel_window_bench DEPENDS zorvel_window_bench
                  COMMENT "Window benchmark: screens at rest, first frames, memory" USES_TERMINAL)
add_dependencies(bench zorvel_window_bench_run)
