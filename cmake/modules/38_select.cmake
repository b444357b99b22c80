# Pack and level selection: the covers, the carousel, the level grid. Scenario tests drive the
# headless game over the built asset tree.
if(TARGET zorvel_engine AND TARGET zorvel_engine_core)
    zorvel_test(select_tests
        SOURCES
            ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
            ${PROJECT_SOURCE_DIR}/tests/select/packImageTest.cpp
        LIBS zorvel_game)
endif()
