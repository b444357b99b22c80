# Pictures decoded ahead: each screen that leads to another decodes that screen's first-frame
# pictures while it rests, and the lists it decodes match what that first frame draws.
zorvel_test(decode_ahead_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp ${PROJECT_SOURCE_DIR}/tests/decode/decodeAheadTest.cpp
    LIBS zorvel_game PkgConfig::SDL2)
