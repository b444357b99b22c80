# The level end, the relay to the next level, the pause overlays and the tutorial's bubbles.
# Scenario tests drive the headless game over the built asset tree.
if(TARGET zorvel_engine AND TARGET zorvel_engine_core)
    zorvel_test(levelend_tests
        SOURCES
            ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp
            ${PROJECT_SOURCE_DIR}/tests/levelend/partsTest.cpp
        LIBS zorvel_game)
    target_include_directories(levelend_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/play)
endif()
