# ---- Install and package ----------------------------------------------------------------------------
# `cmake --install` lays out one relocatable folder: the game finds its data relative to its own
# executable (GameFolders), so the folder runs wherever it is moved:
#   bin/ringroll
#   share/ringroll/assets/       the designer data
#   share/ringroll/Resources/    what the build generated: the sounds, the scenery
#   share/applications/ringroll.desktop, share/icons/hicolor/256x256/apps/ringroll.png
# CPack packs that folder as a .tar.gz and as a .deb installed under /usr.

# The icon is painted at build time by tools/gen_icon.cpp from the game's own vector shapes.
set(RINGROLL_ICON_FILE ${CMAKE_BINARY_DIR}/ringroll.png)
add_custom_command(OUTPUT ${RINGROLL_ICON_FILE}
                   COMMAND gen_icon ${RINGROLL_ICON_FILE} 256
                   DEPENDS tools/gen_icon.cpp src/ui/GameIcons.cpp src/platform/ui/IconPainter.cpp
                   COMMENT "Painting the application icon into ${RINGROLL_ICON_FILE}"
                   VERBATIM)
add_custom_target(icon DEPENDS ${RINGROLL_ICON_FILE})
add_dependencies(ringroll icon)
configure_file(cmake/ringroll.desktop.in ${CMAKE_BINARY_DIR}/ringroll.desktop @ONLY)

install(TARGETS ringroll RUNTIME DESTINATION bin)
install(DIRECTORY assets/ DESTINATION share/ringroll/assets)
install(DIRECTORY ${RINGROLL_RESOURCES_BUILD_DIR}/ DESTINATION share/ringroll/Resources)
install(FILES ${CMAKE_BINARY_DIR}/ringroll.desktop DESTINATION share/applications)
install(FILES ${RINGROLL_ICON_FILE} DESTINATION share/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME ringroll)
set(CPACK_PACKAGE_VENDOR "Ringroll")
set(CPACK_PACKAGE_CONTACT "Ringroll developers <ringroll@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the executable links; the font is read as a file.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
configure_file(cmake/CPackOptions.cmake.in ${CMAKE_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
include(CPack)
