# Pack and level selection: the covers, the carousel, the level grid. Scenario tests drive the
# headless game over the built asset tree.
zorvel_test(select_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/selectFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/packImageTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/selectPackTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/selectLevelTest.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/pictureDecoderTest.cpp
    LIBS zorvel_game)

# The selection screens' pictures for review; they stay in select-screens/ of the build tree.
zorvel_test(select_screen_tests
    SOURCES
        ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/selectFixture.cpp
        ${PROJECT_SOURCE_DIR}/tests/select/selectScreensTest.cpp
    LIBS zorvel_game)
target_compile_definitions(select_screen_tests PRIVATE SELECT_SCREEN_DIR="${CMAKE_BINARY_DIR}/select-screens")

# Selection frames against their own draws replayed, scene builds against a 60 Hz frame and first
# frames of the menu and the selection screens against steady ones; run by `bench`.
add_executable(zorvel_select_bench ${PROJECT_SOURCE_DIR}/bench/select/selectBench.cpp)
zorvel_defaults(zorvel_select_bench)
target_link_libraries(zorvel_select_bench PRIVATE zorvel_bench_frame)
add_dependencies(zorvel_select_bench assets)
add_custom_target(zorvel_select_bench_run COMMAND zorvel_select_bench DEPENDS zorvel_select_bench
                  COMMENT "Selection screens benchmark" USES_TERMINAL)
add_dependencies(bench zorvel_select_bench_run)
