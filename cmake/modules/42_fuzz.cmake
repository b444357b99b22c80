# Fuzzing every decoder of outside input. Each harness under tests/fuzz/ is built twice:
#  - always as a plain replay (`fuzz_replay_NAME`, any compiler): the harness with a small main
#    that feeds it every file of its committed corpus, run by CTest, so a regression on a known
#    input fails the normal test run;
#  - with clang and ZORVEL_FUZZ (the `fuzz` preset) as a libFuzzer program (`fuzz_NAME`) under
#    AddressSanitizer and UndefinedBehaviorSanitizer; `make fuzz` runs each for a set time.
option(ZORVEL_FUZZ "Build the libFuzzer harnesses (clang only)" OFF)
set(ZORVEL_FUZZ_SECONDS 60 CACHE STRING "Seconds each harness runs under `fuzz`")
set(ZORVEL_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
if(ZORVEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(WARNING "ZORVEL_FUZZ needs clang (libFuzzer); the fuzz programs are left out")
    set(ZORVEL_FUZZ OFF)
endif()

# The sanitizers every fuzz program runs under; float-cast-overflow is not part of "undefined".
set(zorvel_fuzz_sanitizers address,undefined,float-cast-overflow)
if(ZORVEL_FUZZ)
    # The game's libraries report coverage to the fuzzer (they are only linked into programs that
    # carry the sanitizer runtime, which takes the coverage calls when libFuzzer is absent).
    foreach(lib zorvel_game zorvel_engine zorvel_engine_core zorvel_database zorvel_sdk)
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link -fsanitize=float-cast-overflow)
    endforeach()
    add_custom_target(fuzz COMMENT "Every fuzz harness for ${ZORVEL_FUZZ_SECONDS} s")
endif()

# zorvel_fuzz_harness(NAME SOURCES ... LIBS ... [ASSETS]): ASSETS for harnesses that start the game.
function(zorvel_fuzz_harness name)
    cmake_parse_arguments(F "ASSETS" "" "SOURCES;LIBS" ${ARGN})
    set(corpus ${ZORVEL_FUZZ_DIR}/corpus/${name})
    set(defs ZORVEL_ASSETS_DIR="${ZORVEL_ASSETS_DIR}" ZORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

    add_executable(fuzz_replay_${name} ${F_SOURCES} ${ZORVEL_FUZZ_DIR}/replayMain.cpp)
    zorvel_defaults(fuzz_replay_${name})
    target_include_directories(fuzz_replay_${name} PRIVATE ${ZORVEL_FUZZ_DIR} ${PROJECT_SOURCE_DIR}/tools)
    target_link_libraries(fuzz_replay_${name} PRIVATE ${F_LIBS})
    target_compile_definitions(fuzz_replay_${name} PRIVATE ${defs})
    add_test(NAME FuzzReplay.${name} COMMAND fuzz_replay_${name} ${corpus})
    set_tests_properties(FuzzReplay.${name} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    if(F_ASSETS)
        set_property(GLOBAL APPEND PROPERTY ZORVEL_TESTS fuzz_replay_${name})
    endif()

    if(ZORVEL_FUZZ)
        add_executable(fuzz_${name} ${F_SOURCES})
        target_compile_options(fuzz_${name} PRIVATE -Wall -Wextra -g -fno-omit-frame-pointer
                               -fsanitize=fuzzer,${zorvel_fuzz_sanitizers})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,${zorvel_fuzz_sanitizers})
        target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${ZORVEL_FUZZ_DIR}
                                   ${PROJECT_SOURCE_DIR}/tools)
        target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS})
        target_compile_definitions(fuzz_${name} PRIVATE ${defs})
        if(F_ASSETS)
            add_dependencies(fuzz_${name} assets)
        endif()
        # New inputs go to a scratch corpus in the build tree; the committed one is only read.
        set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
        add_custom_target(fuzz_${name}_run
            COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${CMAKE_BINARY_DIR}/fuzz-findings
            COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
                    $<TARGET_FILE:fuzz_${name}> -max_total_time=${ZORVEL_FUZZ_SECONDS} -timeout=10
                    -rss_limit_mb=4096 -print_final_stats=1
                    -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-findings/${name}- ${work} ${corpus}
            DEPENDS fuzz_${name}
            COMMENT "Fuzzing ${name} for ${ZORVEL_FUZZ_SECONDS} s"
            VERBATIM)
        add_dependencies(fuzz fuzz_${name}_run)
    endif()
endfunction()

zorvel_fuzz_harness(levelState ASSETS
    SOURCES ${ZORVEL_FUZZ_DIR}/levelStateFuzz.cpp ${ZORVEL_FUZZ_DIR}/fuzzGame.cpp LIBS zorvel_game)
zorvel_fuzz_harness(driverScript ASSETS
    SOURCES ${ZORVEL_FUZZ_DIR}/driverScriptFuzz.cpp ${ZORVEL_FUZZ_DIR}/fuzzGame.cpp LIBS zorvel_game)
zorvel_fuzz_harness(commandLine SOURCES ${ZORVEL_FUZZ_DIR}/commandLineFuzz.cpp LIBS zorvel_game)
zorvel_fuzz_harness(textTable SOURCES ${ZORVEL_FUZZ_DIR}/textTableFuzz.cpp LIBS zorvel_game)
zorvel_fuzz_harness(desktopFiles SOURCES ${ZORVEL_FUZZ_DIR}/desktopFilesFuzz.cpp LIBS zorvel_game)
zorvel_fuzz_harness(dailyCutter SOURCES ${ZORVEL_FUZZ_DIR}/dailyCutterFuzz.cpp LIBS zorvel_game)
# The atlas reader and the content readers are compiled into their harnesses, so that the fuzzer
# sees their coverage without instrumenting the libraries the build-time tools link.
zorvel_fuzz_harness(atlasDescription
    SOURCES ${ZORVEL_FUZZ_DIR}/atlasDescriptionFuzz.cpp ${PROJECT_SOURCE_DIR}/src/common/atlasDescription.cpp
    LIBS nlohmann_json::nlohmann_json)
# Only the content readers and checks: every other file of the tool would add coverage counters
# that each run has to sweep, for code no input reaches.
set(zorvel_content_read_sources
    ${PROJECT_SOURCE_DIR}/tools/content/db/contentSources.cpp
    ${PROJECT_SOURCE_DIR}/tools/content/db/contentCheck.cpp
    ${PROJECT_SOURCE_DIR}/tools/content/db/syllables.cpp
    ${PROJECT_SOURCE_DIR}/tools/content/db/pages.cpp)
zorvel_fuzz_harness(contentTsv
    SOURCES ${ZORVEL_FUZZ_DIR}/contentTsvFuzz.cpp ${zorvel_content_read_sources}
    LIBS zorvel_content_common zorvel_art_lib SQLite::SQLite3 nlohmann_json::nlohmann_json Threads::Threads)

# The faults these harnesses found, each kept as a test of the sound behaviour.
zorvel_test(fuzz_fault_tests
    SOURCES ${ZORVEL_FUZZ_DIR}/faultsTest.cpp ${ZORVEL_FUZZ_DIR}/fuzzGame.cpp
    LIBS zorvel_game)
target_include_directories(fuzz_fault_tests PRIVATE ${ZORVEL_FUZZ_DIR})
target_compile_definitions(fuzz_fault_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
add_dependencies(fuzz_fault_tests zorvel)
zorvel_test(fuzz_content_fault_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/content/contentFixture.cpp ${ZORVEL_FUZZ_DIR}/contentFaultsTest.cpp
    LIBS zorvel_content_db)
target_include_directories(fuzz_content_fault_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools
                           ${PROJECT_SOURCE_DIR}/tests/content)
