# The art half of the content tool: the shared content library, the `zorvel-art` program that draws
# every atlas, picture, font and sound into the asset tree, its tests, contact sheets and benchmark.
# glib gives the logo's capitals of the product name.
pkg_check_modules(ART_DEPS REQUIRED IMPORTED_TARGET cairo libwebp libjpeg libpng fluidsynth glib-2.0)
# The voice: espeak-ng says the syllables and words, libsamplerate brings them to the game's rate,
# libmpg123 decodes the finished files for their check.
pkg_check_modules(VOICE_DEPS REQUIRED IMPORTED_TARGET espeak-ng samplerate libmpg123)
find_library(MP3LAME_LIBRARY mp3lame REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)

# Shared by both content programs (art and database): emoji access, image files, digests, atomic writes.
add_library(zorvel_content_common STATIC tools/content/common/contentCommon.cpp)
zorvel_tool_defaults(zorvel_content_common)
target_link_libraries(zorvel_content_common PUBLIC PkgConfig::ART_DEPS OpenSSL::Crypto zorvel_common)

# The art program's drawing and packing code, kept in a library so the tests can reach it.
add_library(zorvel_art_lib STATIC
    tools/content/art/packer.cpp tools/content/art/draw.cpp tools/content/art/mascot.cpp
    tools/content/art/frames.cpp tools/content/art/covers.cpp tools/content/art/atlasBuilder.cpp
    tools/content/art/pictures.cpp tools/content/art/music.cpp tools/content/art/sounds.cpp tools/content/art/voices.cpp tools/content/art/contactSheet.cpp)
zorvel_tool_defaults(zorvel_art_lib)
target_link_libraries(zorvel_art_lib PUBLIC zorvel_content_common ${MP3LAME_LIBRARY} PkgConfig::VOICE_DEPS Threads::Threads)

add_executable(zorvel-art tools/content/art/main.cpp)
zorvel_tool_defaults(zorvel-art)
target_link_libraries(zorvel-art PRIVATE zorvel_art_lib)

# The asset step runs every build: the program itself answers from its cache in about a second
# when nothing it depends on has changed, so no stale tree can survive an edit.
set(ZORVEL_CONTENT_CACHE "${PROJECT_SOURCE_DIR}/.cache/content" CACHE PATH "Cache shared by the content tools")
add_custom_target(zorvel_art_assets
    COMMAND zorvel-art --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE} --out ${ZORVEL_ASSETS_DIR}
    COMMENT "Drawing atlases, pictures, fonts and sounds"
    USES_TERMINAL VERBATIM)

# Review sheets on request: `cmake --build <dir> --target art_contact_sheets`.
add_custom_target(art_contact_sheets
    COMMAND zorvel-art --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE} --out ${ZORVEL_ASSETS_DIR}
            --contact-sheets ${CMAKE_BINARY_DIR}/contact-sheets
    COMMENT "Writing contact sheets to ${CMAKE_BINARY_DIR}/contact-sheets"
    USES_TERMINAL VERBATIM)

# Tests of the shared library, the tool's failure paths and the built asset tree.
pkg_check_modules(ART_TEST_DEPS REQUIRED IMPORTED_TARGET freetype2)
zorvel_test(art_tests
    SOURCES tests/art/contentCommonTest.cpp tests/art/atlasOutputTest.cpp tests/art/filesOutputTest.cpp
            tests/art/musicScoreTest.cpp
    LIBS zorvel_art_lib PkgConfig::SDL2 PkgConfig::ART_TEST_DEPS)
target_include_directories(art_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)
target_compile_definitions(art_tests PRIVATE ZORVEL_ART_TOOL="$<TARGET_FILE:zorvel-art>" ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# `make bench`: the art tool's cached runs against hashing their inputs (and linking the entry); the
# full run for information.
add_executable(art_bench bench/art/artBench.cpp)
zorvel_tool_defaults(art_bench)
target_link_libraries(art_bench PRIVATE zorvel_art_lib zorvel_bench_report)
target_compile_definitions(art_bench PRIVATE ZORVEL_ART_TOOL="$<TARGET_FILE:zorvel-art>" ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(art_bench zorvel-art)
add_custom_target(run_art_bench COMMAND art_bench DEPENDS art_bench USES_TERMINAL)
add_dependencies(bench run_art_bench)
