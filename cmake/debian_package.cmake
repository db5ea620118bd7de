# The Debian packages, made with `cpack -G DEB` in the build directory: wordlark (the program,
# its manual page and the example test files) and, when the window was built, wordlark-window
# (the window's program, which alone needs SDL2 and the fonts).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/wordlark/examples
        COMPONENT wordlark
        FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)

set(CPACK_PACKAGE_NAME wordlark)
set(CPACK_PACKAGE_VENDOR "Wordlark")
set(CPACK_PACKAGE_CONTACT "Wordlark maintainers <wordlark@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# dpkg-shlibdeps (from dpkg-dev, with file) finds the libraries each program needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_WORDLARK_PACKAGE_NAME wordlark)
# Each package's own summary is the first line of its description (CPack would put one summary,
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, on every package).
string(CONCAT CPACK_DEBIAN_WORDLARK_DESCRIPTION
       "learn questions and answers by heart\n"
       "Wordlark drills the entries of a test file on the terminal until each is learned,\n"
       "the DOS program as it was. Example test files are in\n"
       "/usr/share/doc/wordlark/examples.")
if(TARGET wordlark-window)
  set(CPACK_COMPONENTS_ALL wordlark window)
  set(CPACK_DEBIAN_WORDLARK_PACKAGE_SUGGESTS wordlark-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME wordlark-window)
  string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
         "Wordlark in a window of its own\n"
         "The PC's 80x25 VGA text screen in an SDL2 window, for wordlark --window.")
  # Besides SDL2, which dpkg-shlibdeps adds: the program it belongs to and the fonts it draws
  # with, read at start-up (the VGA-style console fonts, then Unifont for every other glyph).
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
      "wordlark (= ${PROJECT_VERSION}), unifont | psf-unifont")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS console-setup-linux)
else()
  set(CPACK_COMPONENTS_ALL wordlark)
endif()

include(CPack)
