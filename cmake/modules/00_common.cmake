# Code shared by the game and the content tool: pure C++, no SDL.
add_library(zorvel_common STATIC src/common/atlasDescription.cpp)
target_include_directories(zorvel_common PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(zorvel_common PRIVATE -Wall -Wextra)
target_link_libraries(zorvel_common PUBLIC nlohmann_json::nlohmann_json)
set_property(GLOBAL APPEND PROPERTY ZORVEL_GAME_LIBS zorvel_common)

# Every C++ file of the tree keeps the repository's clang-format style; the message of a failure
# names the files and the command that fixes them (`make format`).
add_test(NAME SourceFormat COMMAND ${PROJECT_SOURCE_DIR}/setup/format.sh --check)
