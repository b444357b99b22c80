# The long runs over the whole game: the soak plays every pack level one after another in one
# headless game and checks that the level list comes back holding what it held the first time;
# the tour writes a picture of every screen at three screen sizes with a contact sheet per size.
# Every pack in CTest (about a minute in the debug build); `make soak` runs it alone on the
# release build with its figures on the terminal.
zorvel_test(soak_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/play/playFixture.cpp ${PROJECT_SOURCE_DIR}/tests/soak/soakTest.cpp
    LIBS zorvel_game PkgConfig::SDL2)
add_custom_target(soak
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            $<TARGET_FILE:soak_tests>
    DEPENDS soak_tests assets
    COMMENT "Soak: every pack level in one game" USES_TERMINAL)

# `make tour`: every screen at three screen sizes into tour/<size>/ of the build tree, through the
# game's own headless driver, and one contact sheet per size (tour/<size>/sheet.png).
set(ZORVEL_TOUR_SIZES 1080x1920 720x1280 1536x2048)
add_executable(zorvel-contact-sheet ${PROJECT_SOURCE_DIR}/tools/tour/contactSheet.cpp)
zorvel_defaults(zorvel-contact-sheet)
target_link_libraries(zorvel-contact-sheet PRIVATE PkgConfig::SDL2)
set(zorvel_tour_steps)
foreach(size IN LISTS ZORVEL_TOUR_SIZES)
    set(dir ${CMAKE_BINARY_DIR}/tour/${size})
    list(APPEND zorvel_tour_steps
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${CMAKE_COMMAND} -E chdir ${dir} ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                $<TARGET_FILE:zorvel> --headless --seed 7 --screen ${size} --script ${PROJECT_SOURCE_DIR}/tests/tour/tour.txt
        COMMAND $<TARGET_FILE:zorvel-contact-sheet> ${dir}/sheet.png ${ZORVEL_ASSETS_DIR}/DroidSansBold.ttf ${dir})
endforeach()
add_custom_target(tour ${zorvel_tour_steps}
    DEPENDS zorvel zorvel-contact-sheet assets
    COMMENT "Screenshot tour into ${CMAKE_BINARY_DIR}/tour" USES_TERMINAL VERBATIM)

# The same tour in CTest, one test per size (they run side by side), into tour/<size>/ of the
# build tree under test, every picture checked; about 20 s for the largest size, most of it
# PNG encoding and the software renderer.
zorvel_test(tour_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/tour/tourTest.cpp ${PROJECT_SOURCE_DIR}/tests/support/screenList.cpp
    LIBS zorvel_level_player PkgConfig::SDL2)
string(REPLACE ";" " " zorvel_tour_size_words "${ZORVEL_TOUR_SIZES}")
target_compile_definitions(tour_tests PRIVATE
    ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>"
    ZORVEL_CONTACT_SHEET="$<TARGET_FILE:zorvel-contact-sheet>"
    ZORVEL_TOUR_DIR="${CMAKE_BINARY_DIR}/tour"
    ZORVEL_TOUR_SIZES="${zorvel_tour_size_words}")
add_dependencies(tour_tests zorvel zorvel-contact-sheet assets)

# Frames drawn only where something changed against whole frames, pixel for pixel, through the
# game binary on the screens that keep moving at rest.
zorvel_test(changed_frames_tests
    SOURCES ${PROJECT_SOURCE_DIR}/tests/redraw/changedFramesTest.cpp
    LIBS zorvel_level_player)
target_compile_definitions(changed_frames_tests PRIVATE ZORVEL_GAME_BINARY="$<TARGET_FILE:zorvel>")
add_dependencies(changed_frames_tests zorvel assets)
