# The browser build's libraries: setup/web-deps.sh builds them with emscripten into one prefix
# (ZORVEL_WEB_DEPS). They stand under the same target names the desktop build finds through
# pkg-config and CMake, so the fragments link them unchanged.
set(ZORVEL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the browser build's libraries")
if(NOT EXISTS "${ZORVEL_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "No browser libraries in ${ZORVEL_WEB_DEPS}: run setup/web-deps.sh (make web does)")
endif()

function(zorvel_web_target name)
    cmake_parse_arguments(W "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set(libs)
    foreach(lib IN LISTS W_LIBS)
        list(APPEND libs "${ZORVEL_WEB_DEPS}/lib/${lib}")
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
                                             INTERFACE_COMPILE_OPTIONS "${W_OPTIONS}")
endfunction()

set(web_inc "${ZORVEL_WEB_DEPS}/include")
zorvel_web_target(PkgConfig::SDL2
    LIBS libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libfreetype.a libSDL2.a
    INCLUDES "${web_inc}/SDL2;${web_inc}")
zorvel_web_target(PkgConfig::ZORVEL_AUDIO_DECODERS LIBS libmpg123.a libvorbisfile.a libvorbis.a libogg.a
    INCLUDES "${web_inc}")
zorvel_web_target(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES "${web_inc}")

# nlohmann-json is one header tree; only that tree is taken from the system, not /usr/include.
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/web-include")
zorvel_web_target(nlohmann_json::nlohmann_json INCLUDES "${CMAKE_BINARY_DIR}/web-include")

# The browser build has no threads (the page needs no cross-origin isolation), and builds no tests
# or benchmarks: the names they link stay empty.
foreach(empty Threads::Threads GTest::gtest GTest::gmock GTest::gtest_main GTest::gmock_main
              benchmark::benchmark benchmark::benchmark_main PkgConfig::ZORVEL_TEST_ENCODERS)
    zorvel_web_target(${empty})
endforeach()
set(ZORVEL_LAME_LIBRARY none CACHE STRING "")
# What the fragments look up through pkg-config is either defined above or left out.
macro(pkg_check_modules prefix)
    set(${prefix}_FOUND FALSE)
endmacro()
