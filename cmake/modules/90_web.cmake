# The browser build (the `web` preset): the game as WebAssembly and the folder of static files a
# web server serves (build/web/site), and a second page with the driver's test hook for the
# browser tests (build/web/test-site). Only in an emscripten build.
if(NOT EMSCRIPTEN)
    # The desktop tree runs the page's tests in Debian's chromium against the web build's test
    # page (make web builds it; without one the test is skipped and says so).
    add_test(NAME WebPage COMMAND ${PROJECT_SOURCE_DIR}/tests/web/run.sh ${PROJECT_SOURCE_DIR}/build/web/test-site)
    set_tests_properties(WebPage PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
    # The page's figures in the benchmark table: its sizes, the bytes to the menu at each screen
    # size, the time to the menu against a page that only fetches the same files, and a level's
    # whole frame in Chromium against this build's in a window. Without a web build the table
    # says so.
    add_executable(zorvel_level_frames ${PROJECT_SOURCE_DIR}/bench/web/levelFrames.cpp)
    zorvel_defaults(zorvel_level_frames)
    target_link_libraries(zorvel_level_frames PRIVATE zorvel_game PkgConfig::SDL2)
    target_compile_definitions(zorvel_level_frames PRIVATE ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}")
    add_dependencies(zorvel_level_frames assets)
    add_custom_target(web_bench_run
        COMMAND ${PROJECT_SOURCE_DIR}/bench/web/run.sh ${PROJECT_SOURCE_DIR}/build/web $<TARGET_FILE:zorvel_level_frames>
                ${ZORVEL_BENCH_RESULTS_DIR}
        DEPENDS zorvel_level_frames COMMENT "Web page benchmark: sizes, bytes and time to the menu, level frames"
        USES_TERMINAL)
    if(TARGET bench)
        add_dependencies(bench web_bench_run)
    endif()
    return()
endif()

# The page owns the loop, the files come from data packages, progress lives in IndexedDB, and no
# threads are used, so any static server will do: no cross-origin isolation is needed.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(zorvel_web_link_options
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMAX_WEBGL_VERSION=2
    -fexceptions -sDISABLE_EXCEPTION_CATCHING=0
    # SDL's browser code calls these of emscripten's own library (its port would add them).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']")
target_link_options(zorvel PRIVATE ${zorvel_web_link_options})

# The page for the browser tests: the same game with the headless driver's commands and its dump
# reachable from the page's script.
add_executable(zorvel_test_page src/main.cpp src/platform/web/testHook.cpp tests/support/levelPlayer.cpp)
zorvel_defaults(zorvel_test_page)
target_include_directories(zorvel_test_page PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(zorvel_test_page PRIVATE ZORVEL_APP_VERSION="${PROJECT_VERSION}")
target_link_options(zorvel_test_page PRIVATE ${zorvel_web_link_options}
                    "-sEXPORTED_FUNCTIONS=['_main','_zorvel_test_command','_free']")
get_property(zorvel_web_game_libs GLOBAL PROPERTY ZORVEL_GAME_LIBS)
target_link_libraries(zorvel_test_page PRIVATE ${zorvel_web_game_libs} SQLite::SQLite3)

# The static folders: data packages (what every screen needs, one per picture bucket, one per
# pack's photographs), the page, its manifest, icons and service worker.
set(zorvel_site_tool ${PROJECT_SOURCE_DIR}/tools/web/makeSite.py)
# Debian's python3, whose fontTools (python3-fonttools) cuts the fallback font; the text engine
# looks for that font where the desktop has it.
find_program(ZORVEL_SITE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZORVEL_SITE_PYTHON)
    set(ZORVEL_SITE_PYTHON python3)
endif()
set(ZORVEL_FALLBACK_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
file(GLOB zorvel_page_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/web/*)
add_custom_target(web_site ALL
    COMMAND ${ZORVEL_SITE_PYTHON} ${zorvel_site_tool} --assets ${ZORVEL_ASSETS_DIR} --page ${PROJECT_SOURCE_DIR}/packaging/web
            --texts ${PROJECT_SOURCE_DIR}/content/texts.tsv --game $<TARGET_FILE_DIR:zorvel>/zorvel
            --test-game $<TARGET_FILE_DIR:zorvel_test_page>/zorvel_test_page
            --out ${CMAKE_BINARY_DIR}/site --test-out ${CMAKE_BINARY_DIR}/test-site
            --version ${PROJECT_VERSION} --fallback-font ${ZORVEL_FALLBACK_FONT}
    DEPENDS zorvel zorvel_test_page ${zorvel_site_tool} ${zorvel_page_sources}
    COMMENT "The web page's folders: build/web/site and build/web/test-site" VERBATIM)
