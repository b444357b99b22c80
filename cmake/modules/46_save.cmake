# The saved level state's stored text, written without a JSON tree: the same bytes as the JSON
# library writes. Compiled with the display-free grid core, like the grid's own tests.
zorvel_test(save_encoding_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/save/levelStateEncodingTest.cpp ${zorvel_grid_core}
    LIBS nlohmann_json::nlohmann_json)
