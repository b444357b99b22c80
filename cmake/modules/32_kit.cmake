# The UI kit's tests: utilities, colours and texts, sound, atlases at run time, the controls,
# frames and animations; and the program that draws the kit's test screen.
zorvel_test(kit_tests
    SOURCES
        tests/kit/kitFixture.cpp
        tests/kit/utilitiesTest.cpp
        tests/kit/networkProbeTest.cpp
        tests/kit/daudioTest.cpp
        tests/kit/atlasesTest.cpp
        tests/kit/controlsTest.cpp
        tests/kit/creditedCoinsTest.cpp
        tests/kit/framesAndAnimationsTest.cpp
    LIBS zorvel_game)

# The test screen: screenshots of every control and both frame sets at two buckets, read back
# (libpng) to check the frames for gaps. The pictures stay in kit-screens/ of the build tree.
pkg_check_modules(KIT_PNG IMPORTED_TARGET libpng)
if(KIT_PNG_FOUND)
    zorvel_test(kit_screen_tests
        SOURCES tests/kit/kitScreenTest.cpp
        LIBS zorvel_game PkgConfig::KIT_PNG)
    target_compile_definitions(kit_screen_tests PRIVATE KIT_SCREEN_DIR="${CMAKE_BINARY_DIR}/kit-screens")
endif()
