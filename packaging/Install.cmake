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
foreach(page ${ZRN_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/packaging/man/${page}.1.scd)
  set(roff ${ZRN_PACKAGING_OUT}/man/${page}.1)
  add_custom_command(
    OUTPUT ${roff} ${roff}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZRN_PACKAGING_OUT}/man
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${ZRN_SCDOC} ${source} ${roff}
    COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$1.gz\"" ${ZRN_GZIP} ${roff}
    DEPENDS ${source} VERBATIM)
  list(APPEND ZRN_MAN_OUTPUTS ${roff} ${roff}.gz)
endforeach()

# The desktop icon: the demo's own icon, as a PNG made by the icon tool.
add_custom_command(
  OUTPUT ${ZRN_PACKAGING_OUT}/zarno.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZRN_PACKAGING_OUT}
  COMMAND zrnicon ${CMAKE_SOURCE_DIR}/demo/icons/zarno.icn ${ZRN_PACKAGING_OUT}/zarno.png
  DEPENDS zrnicon ${CMAKE_SOURCE_DIR}/demo/icons/zarno.icn VERBATIM)

add_custom_command(
  OUTPUT ${ZRN_PACKAGING_OUT}/changelog.gz
  COMMAND sh -c "\"$0\" -9 -n -c \"$1\" > \"$2\"" ${ZRN_GZIP} ${CMAKE_SOURCE_DIR}/debian/changelog
    ${ZRN_PACKAGING_OUT}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog VERBATIM)

add_custom_target(zrn_packaging ALL DEPENDS ${ZRN_PACKAGING_OUT}/demo.stamp
  ${ZRN_MAN_OUTPUTS} ${ZRN_PACKAGING_OUT}/zarno.png ${ZRN_PACKAGING_OUT}/changelog.gz)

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
file(GLOB ZRN_MANUAL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${ZRN_MANUAL} DESTINATION share/doc/zarno)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/pictures DESTINATION share/doc/zarno
  PATTERN "*-actual.png" EXCLUDE)
# The manual links to its examples as examples/; they live with the demo.
file(MAKE_DIRECTORY ${ZRN_PACKAGING_OUT})
file(CREATE_LINK ../../zarno/examples ${ZRN_PACKAGING_OUT}/examples SYMBOLIC)
install(FILES ${ZRN_PACKAGING_OUT}/examples DESTINATION share/doc/zarno)
if(ZRN_DEBIAN_DOCS)
  install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright ${ZRN_PACKAGING_OUT}/changelog.gz
    DESTINATION share/doc/zarno)
endif()
foreach(page ${ZRN_MAN_PAGES})
  install(FILES ${ZRN_PACKAGING_OUT}/man/${page}.1.gz DESTINATION share/man/man1)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zarno.desktop DESTINATION share/applications)
install(FILES ${ZRN_PACKAGING_OUT}/zarno.png DESTINATION share/pixmaps)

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
