# SPDX-License-Identifier: MIT
# Installing: the install rules, the manual pages, the desktop entry and its
# icon, the demo home beside the build's programs. The Debian package is
# debian/ at the root, built from these rules.

# debian/rules turns this off: debhelper installs the copyright file and the
# changelog itself.
option(ZRN_DEBIAN_DOCS "Install debian/copyright and debian/changelog with the manual" ON)
set(ZRN_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# What the shell writes into a home as it runs; never part of a shipped home.
set(ZRN_ROOT ${CMAKE_SOURCE_DIR})
include(${CMAKE_SOURCE_DIR}/packaging/HomeOutputs.cmake)
string(REPLACE ";" "," ZRN_HOME_OUTPUTS_COMMAS "${ZRN_HOME_OUTPUTS}")

# The launcher finds the demo home at ../share/zarno/demo from its own
# directory, so the build tree gets a copy there as an install would.
# What a run of the demo writes into it is not looked at, or every run would
# make the build look again.
file(GLOB ZRN_DEMO_ENTRIES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/demo
  ${CMAKE_SOURCE_DIR}/demo/*)
list(REMOVE_ITEM ZRN_DEMO_ENTRIES ${ZRN_HOME_OUTPUTS})
set(ZRN_DEMO_FILES)
foreach(entry ${ZRN_DEMO_ENTRIES})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/demo/${entry})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/${entry}/*)
    list(APPEND ZRN_DEMO_FILES ${files})
  else()
    list(APPEND ZRN_DEMO_FILES ${CMAKE_SOURCE_DIR}/demo/${entry})
  endif()
endforeach()
add_custom_command(
  OUTPUT ${ZRN_PACKAGING_OUT}/demo.stamp
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/demo
    -DTO=${CMAKE_BINARY_DIR}/share/zarno/demo "-DLEAVE_OUT=${ZRN_HOME_OUTPUTS_COMMAS}"
    -P ${CMAKE_SOURCE_DIR}/packaging/CopyHome.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${ZRN_PACKAGING_OUT}/demo.stamp
  DEPENDS ${ZRN_DEMO_FILES} ${CMAKE_SOURCE_DIR}/packaging/CopyHome.cmake VERBATIM)

# Manual pages: scdoc sources turned into roff, compressed as installed.
find_program(ZRN_SCDOC scdoc REQUIRED)
find_program(ZRN_GZIP gzip REQUIRED)
set(ZRN_MAN_PAGES zarno zrngui zrncheck zrnicon)
set(ZRN_MAN_OUTPUTS)
# The pages name the real places: the install prefix is put in at build time
# (@ZRN_PREFIX@), and scdoc's empty paragraph breaks are tidied away so that
# mandoc -W warning has nothing to say.
set(ZRN_PREFIX ${CMAKE_INSTALL_PREFIX})
foreach(page ${ZRN_MAN_PAGES})
  set(source ${ZRN_PACKAGING_OUT}/man/${page}.1.scd)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.scd ${source} @ONLY)
  set(roff ${ZRN_PACKAGING_OUT}/man/${page}.1)
  add_custom_command(
    OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZRN_PACKAGING_OUT}/man
    COMMAND sh -c "\"$0\" < \"$1\" | awk -f \"$2\" > \"$3\"" ${ZRN_SCDOC} ${source}
      ${CMAKE_SOURCE_DIR}/packaging/man/tidy-roff.awk ${roff}
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$1.gz\"" ${ZRN_GZIP} ${roff}
    DEPENDS ${source} ${CMAKE_SOURCE_DIR}/packaging/man/tidy-roff.awk VERBATIM)
  list(APPEND ZRN_MAN_OUTPUTS ${roff} ${roff}.gz)
endforeach()

add_custom_command(
  OUTPUT ${ZRN_PACKAGING_OUT}/changelog.gz
  COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${ZRN_GZIP} ${CMAKE_SOURCE_DIR}/debian/changelog
    ${ZRN_PACKAGING_OUT}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog VERBATIM)

add_custom_target(zrn_packaging ALL DEPENDS ${ZRN_PACKAGING_OUT}/demo.stamp
  ${ZRN_MAN_OUTPUTS} ${ZRN_ICONS_OUT}/hicolor/scalable/apps/zarno.svg
  ${ZRN_PACKAGING_OUT}/changelog.gz)

# The layout the launcher expects: PREFIX/bin, PREFIX/lib/zarno (the shell
# and its window together), PREFIX/share/zarno.
set(ZRN_LEAVE_OUT_PATTERNS)
foreach(name ${ZRN_HOME_OUTPUTS})
  list(APPEND ZRN_LEAVE_OUT_PATTERNS PATTERN ${name} EXCLUDE)
endforeach()
install(TARGETS zarno zrncheck zrnicon RUNTIME DESTINATION bin)
install(TARGETS zrngui RUNTIME DESTINATION lib/zarno)
install(TARGETS zrnwindow LIBRARY DESTINATION lib/zarno)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION share/zarno/demo
  ${ZRN_LEAVE_OUT_PATTERNS})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples/ DESTINATION share/zarno/examples
  ${ZRN_LEAVE_OUT_PATTERNS} PATTERN "*-actual.png" EXCLUDE)
# The README and the manual keep the source tree's shape (README.md beside
# docs/), so that their links to each other work where they are installed.
# docs/ goes whole (its pages and their pictures), all but the examples.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/zarno)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION share/doc/zarno/docs
  PATTERN examples EXCLUDE PATTERN "*-actual.png" EXCLUDE)
# The manual links to its examples as examples/; they live with the demo.
file(MAKE_DIRECTORY ${ZRN_PACKAGING_OUT})
file(CREATE_LINK ../../../zarno/examples ${ZRN_PACKAGING_OUT}/examples SYMBOLIC)
install(FILES ${ZRN_PACKAGING_OUT}/examples DESTINATION share/doc/zarno/docs)
if(ZRN_DEBIAN_DOCS)
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${ZRN_PACKAGING_OUT}/changelog.gz
    DESTINATION share/doc/zarno)
endif()
foreach(page ${ZRN_MAN_PAGES})
  install(FILES ${ZRN_PACKAGING_OUT}/man/${page}.1.gz DESTINATION share/man/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarno.desktop DESTINATION share/applications)
# The hicolor icons (made with the window's icon, in CMakeLists.txt) and the
# AppStream metadata, named by its component id.
install(DIRECTORY ${ZRN_ICONS_OUT}/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarno.metainfo.xml DESTINATION share/metainfo
  RENAME invalid.zarno_gui.zarno.metainfo.xml)

# make uninstall: every file the last install put there, and the folders of
# our own that are left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -P ${CMAKE_SOURCE_DIR}/packaging/Uninstall.cmake VERBATIM)

if(BUILD_TESTING)
  # Installs into a temporary DESTDIR and runs what was installed there.
  add_test(NAME install COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/install/test_install.py
    ${CMAKE_BINARY_DIR})
endif()
