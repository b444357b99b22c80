# Window benchmarks under a display server: still screens' frames, loop steps and CPU against the
# same app without the game, and resident memory over 50 levels, with the software and GL renderers.
add_executable(zorvel_window_bench ${PROJECT_SOURCE_DIR}/bench/render/windowBench.cpp)
zorvel_defaults(zorvel_window_bench)
target_link_libraries(zorvel_window_bench PRIVATE zorvel_game zorvel_bench_report PkgConfig::SDL2)
target_compile_definitions(zorvel_window_bench PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
add_dependencies(zorvel_window_bench assets)
add_custom_target(zorvel_window_bench_run COMMAND zorvel_window_bench DEPENDS zorvel_window_bench
                  COMMENT "Idle window and memory benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_window_bench_run)
