# The content half of the content tool: `zorvel-content` checks content/ and builds zorvel.db, the
# level pictures and thumbnails, texts.json and the shipped pages into the asset tree.
add_library(zorvel_content_db STATIC
    tools/content/db/syllables.cpp tools/content/db/contentSources.cpp tools/content/db/contentCheck.cpp
    tools/content/db/levelLayout.cpp tools/content/db/databaseBuilder.cpp tools/content/db/textTable.cpp
    tools/content/db/backdrop.cpp tools/content/db/levelPictures.cpp tools/content/db/contentBuild.cpp
    tools/content/db/contactSheets.cpp tools/content/db/voiceLines.cpp tools/content/db/pages.cpp)
zorvel_tool_defaults(zorvel_content_db)
target_link_libraries(zorvel_content_db PUBLIC zorvel_content_common zorvel_art_lib SQLite::SQLite3 nlohmann_json::nlohmann_json
                                               Threads::Threads)

add_executable(zorvel-content tools/content/db/main.cpp)
zorvel_tool_defaults(zorvel-content)
target_link_libraries(zorvel-content PRIVATE zorvel_content_db)

set(ZORVEL_CONTENT_CACHE "${PROJECT_SOURCE_DIR}/.cache/content")
file(GLOB_RECURSE zorvel_content_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)

# The check runs first inside `build`; any content problem fails the build with file:line messages.
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/zorvel_content.stamp
    COMMAND zorvel-content build --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE}
            --out ${ZORVEL_ASSETS_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/zorvel_content.stamp
    DEPENDS zorvel-content ${zorvel_content_sources} ${PROJECT_SOURCE_DIR}/tools/content/third_party/package-lock.json
    COMMENT "Checking content and building zorvel.db, level pictures and texts"
    VERBATIM)
add_custom_target(zorvel_content_assets DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/zorvel_content.stamp)

# `content_check` for authors: every problem with its file and line, nothing built.
add_custom_target(content_check
    COMMAND zorvel-content check --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE}
    USES_TERMINAL VERBATIM)

# `voice_sheet`: what the voice says in the first two packs, phonemes and stress, for a reader to check.
add_custom_target(voice_sheet
    COMMAND zorvel-content voices --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE}
            --sheet ${CMAKE_BINARY_DIR}/voice-sheet.md
    USES_TERMINAL VERBATIM)

# `content_sheets`: one review sheet per pack in <build>/content-sheets, from the built pictures.
add_custom_target(content_sheets
    COMMAND zorvel-content sheets --source ${PROJECT_SOURCE_DIR} --cache ${ZORVEL_CONTENT_CACHE}
            --out ${ZORVEL_ASSETS_DIR} --sheets ${CMAKE_BINARY_DIR}/content-sheets
    COMMAND ${CMAKE_COMMAND} -E echo "Contact sheets: ${CMAKE_BINARY_DIR}/content-sheets"
    USES_TERMINAL VERBATIM)
add_dependencies(content_sheets zorvel_content_assets)

zorvel_test(zorvel_content_tests
    SOURCES tests/content/contentFixture.cpp tests/content/contentCheckTest.cpp tests/content/syllablesTest.cpp
            tests/content/levelLayoutTest.cpp tests/content/shippedContentTest.cpp tests/content/contentBuildTest.cpp
            tests/content/voiceTest.cpp tests/content/themeRulesTest.cpp tests/content/pagesTest.cpp
    LIBS zorvel_content_db)
target_include_directories(zorvel_content_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools)

# `bench`: the unchanged rebuild against reading and checking the sources; the full build and a
# fresh tree from a warm picture cache for information.
add_executable(content_bench bench/content/contentBench.cpp)
zorvel_tool_defaults(content_bench)
target_compile_definitions(content_bench PRIVATE ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(content_bench PRIVATE zorvel_content_db zorvel_bench_report)
add_custom_target(run_content_bench COMMAND content_bench DEPENDS content_bench USES_TERMINAL)
add_dependencies(bench run_content_bench)
