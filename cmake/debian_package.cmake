# The Debian packages, made with `cpack -G DEB` in the build directory: wordlark (the program,
# its manual page, the README and the example test files) and, when the window was built,
# wordlark-window (the window's program, which alone needs SDL2 and the fonts). Each has the
# copyright file and the changelog of the source they are made from in its /usr/share/doc.
set(package_files ${CMAKE_BINARY_DIR}/package)
set(debian_sources ${PROJECT_SOURCE_DIR}/cmake/debian)

# Debian keeps manual pages and changelogs compressed at the best level, without the file's
# name and time, so that the same source makes the same bytes.
set(gzipped_files)
function(wordlark_gzipped source compressed)
  add_custom_command(OUTPUT ${package_files}/${compressed}
                     COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${source}
                             ${package_files}/${compressed}
                     DEPENDS ${source}
                     VERBATIM)
  set(gzipped_files ${gzipped_files} ${package_files}/${compressed} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${package_files})
wordlark_gzipped(${PROJECT_SOURCE_DIR}/doc/wordlark.1 wordlark.1.gz)
wordlark_gzipped(${PROJECT_SOURCE_DIR}/doc/wordlark-window.1 wordlark-window.1.gz)
wordlark_gzipped(${debian_sources}/changelog changelog.Debian.gz)
wordlark_gzipped(${PROJECT_SOURCE_DIR}/README.md README.gz)
add_custom_target(wordlark_package_files ALL DEPENDS ${gzipped_files})

function(wordlark_package_documents component package)
  install(FILES ${debian_sources}/copyright ${package_files}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

install(FILES ${package_files}/wordlark.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT wordlark)
wordlark_package_documents(wordlark wordlark)
install(FILES ${package_files}/README.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/wordlark
        COMPONENT wordlark)
# The directory is root's, so the examples are read-only to the users who drill them in place.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/wordlark/examples
        COMPONENT wordlark
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_PACKAGE_NAME wordlark)
set(CPACK_PACKAGE_VENDOR "Wordlark")
# The project has no mail address of its own; .invalid is the domain kept for names that reach
# no one (RFC 2606).
set(CPACK_PACKAGE_CONTACT "Wordlark maintainers <maintainers@wordlark.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A Debian revision: the packages are a packaging of the release, whose changelog Debian names
# changelog.Debian.gz (cmake/debian/changelog has an entry for each revision).
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(WORDLARK_PACKAGE_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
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
       "Wordlark drills the entries of a test file on the terminal until each is\n"
       "learned, the DOS program as it was. Example test files are in\n"
       "/usr/share/doc/wordlark/examples.")
if(TARGET wordlark-window)
  install(FILES ${package_files}/wordlark-window.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT window)
  wordlark_package_documents(window wordlark-window)
  set(CPACK_COMPONENTS_ALL wordlark window)
  set(CPACK_DEBIAN_WORDLARK_PACKAGE_SUGGESTS wordlark-window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME wordlark-window)
  string(CONCAT CPACK_DEBIAN_WINDOW_DESCRIPTION
         "Wordlark in a window of its own\n"
         "The PC's 80x25 VGA text screen in an SDL2 window, for wordlark --window:\n"
         "the VGA font, palette and blinking cursor, the PC's keys, and a scale for\n"
         "large screens. Without this package wordlark runs on the terminal alone.")
  # Besides SDL2, which dpkg-shlibdeps adds: the program it belongs to and the fonts it draws
  # with, read at start-up (the VGA-style console fonts, then Unifont for every other glyph).
  # Unifont's .hex alone has its wide glyphs and the places of its combining marks:
  # psf-unifont's console font has neither.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
      "wordlark (= ${WORDLARK_PACKAGE_VERSION}), unifont")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS console-setup-linux)
else()
  set(CPACK_COMPONENTS_ALL wordlark)
endif()

include(CPack)
