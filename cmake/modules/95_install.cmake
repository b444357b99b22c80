# Installing the game as a desktop program: `cmake --install` lays out bin/zorvel, the asset tree in
# share/zorvel (the game finds it from its own binary), the menu entry, the icons, the AppStream
# record and the licences. CPack turns the same layout into a Debian package (`make package`),
# whose dependencies dpkg-shlibdeps reads off the linked libraries.
include(GNUInstallDirs)
set(ZORVEL_APP_ID com.quarvit.Zorvel)

install(TARGETS zorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The icons are drawn into the asset tree with everything else; the tree keeps them for the window.
install(DIRECTORY ${ZORVEL_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvel)
foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${ZORVEL_ASSETS_DIR}/icons/zorvel-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${ZORVEL_APP_ID}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZORVEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZORVEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/licenses/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarvit")
set(CPACK_PACKAGE_CONTACT "Quarvit <games@quarvit.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian word puzzle: spell the things in the picture from syllables")
set(CPACK_PACKAGE_DESCRIPTION
    "Each level shows a picture of several things; below it lies a grid of syllable tiles.\nTap the tiles to spell the name of a thing in the picture. Packs of levels, a daily\npuzzle with a wheel of themes, and bananas that buy hints.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The asset tree is mostly JPEG and PNG, which do not compress further: gzip is as small and quick.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package, built, unpacked and started from a throwaway root (part of every test run).
find_program(ZORVEL_DPKG_DEB dpkg-deb)
if(ZORVEL_DPKG_DEB AND TARGET zorvel)
    add_test(NAME Package.BuildsInstallsAndStartsALevel
             COMMAND ${PROJECT_SOURCE_DIR}/tests/package/packageTest.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(Package.BuildsInstallsAndStartsALevel PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
        TIMEOUT 300)
endif()
