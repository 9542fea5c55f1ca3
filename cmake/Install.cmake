# `cmake --install` and `cpack -G DEB`: the program in bin/, its assets in
# share/buffarena/assets (where an installed program looks for them), the
# manual page, the bash and zsh completion, a desktop entry and its icon.
# Fonts are the system's DejaVu (fonts-dejavu-core), as for a build tree.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

install(TARGETS buffarena RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/buffarena/assets)
install(FILES ${PROJECT_SOURCE_DIR}/docs/buffarena.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/buffarena.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The completion scripts come from the command line's own declaration.
set(BA_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${BA_PACKAGING_DIR}/buffarena.bash ${BA_PACKAGING_DIR}/_buffarena
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BA_PACKAGING_DIR}
  COMMAND $<TARGET_FILE:buffarena> completion bash > ${BA_PACKAGING_DIR}/buffarena.bash
  COMMAND $<TARGET_FILE:buffarena> completion zsh > ${BA_PACKAGING_DIR}/_buffarena
  DEPENDS buffarena
  COMMENT "Writing the bash and zsh completion scripts")
add_custom_command(OUTPUT ${BA_PACKAGING_DIR}/buffarena.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BA_PACKAGING_DIR}
  COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/packaging/draw_icon.py --size 256 --out ${BA_PACKAGING_DIR}/buffarena.png
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/draw_icon.py ${PROJECT_SOURCE_DIR}/platform/web/pack_site.py
  COMMENT "Drawing the desktop icon")
add_custom_target(ba_packaging ALL DEPENDS ${BA_PACKAGING_DIR}/buffarena.bash ${BA_PACKAGING_DIR}/_buffarena
                                           ${BA_PACKAGING_DIR}/buffarena.png)
install(FILES ${BA_PACKAGING_DIR}/buffarena.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME buffarena)
install(FILES ${BA_PACKAGING_DIR}/_buffarena DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${BA_PACKAGING_DIR}/buffarena.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

# The Debian package. Its library dependencies are read off the program by
# dpkg-shlibdeps; the fonts are named, as nothing links them.
set(CPACK_PACKAGE_NAME buffarena)
set(CPACK_PACKAGE_VENDOR "Buff Arena")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Arena battle game: drag a buff area over your units")
set(CPACK_PACKAGE_CONTACT "Buff Arena developers <buffarena@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
