# The engine core without SDL: display tree, app clock with tweens and timers, scenes and
# overlays, touch routing and scroll views, protected globals. The SDL runtime links it.
add_library(zorvel_engine_core STATIC
    src/platform/core_deferred.cpp
    src/platform/core_testing.cpp
    src/platform/display.cpp
    src/platform/globals.cpp
    src/platform/input.cpp
    src/platform/scenes.cpp
    src/platform/timeline.cpp)
zorvel_defaults(zorvel_engine_core)
target_link_libraries(zorvel_engine_core PUBLIC zorvel_common nlohmann_json::nlohmann_json)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_engine_core)

zorvel_test(zorvel_engine_core_tests
    SOURCES tests/platform/core/timeline_test.cpp
            tests/platform/core/display_test.cpp
            tests/platform/core/scenes_test.cpp
            tests/platform/core/input_test.cpp
            tests/platform/core/globals_test.cpp
    LIBS zorvel_engine_core)
