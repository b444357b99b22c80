# Playing a level: the game scene, the level play object, the pictures, the bars and the
# achievements. Scenario tests drive the headless game over the built asset tree.
if(TARGET zorvel_engine AND TARGET zorvel_engine_core)
    zorvel_test(play_tests
        SOURCES
            ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
            ${PROJECT_SOURCE_DIR}/tests/play/playScenarioTest.cpp
        LIBS zorvel_game)
endif()
