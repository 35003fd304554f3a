# What the Linux install carries beside the programs, the desktop file and
# the icons: the AppStream metainfo; and, in a package build
# (TALVORO_PACKAGE), the man pages, the copyright and changelog files and
# the CPack settings of the .deb.
set(here ${CMAKE_CURRENT_SOURCE_DIR}/linux)
set(TALVORO_PACKAGE_MAINTAINER
  "Talvoro maintainers <maintainers@users.noreply.c-seed-a21423b1.example>"
  CACHE STRING "The Maintainer of the Debian package, as Name <address>")
set(TALVORO_APPSTREAM_ID org.talvoro.Talvoro)
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${TALVORO_APPSTREAM_ID}.metainfo.xml)
configure_file(${here}/${TALVORO_APPSTREAM_ID}.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(NOT TALVORO_PACKAGE)
  return()
endif()

find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(out ${CMAKE_CURRENT_BINARY_DIR})

# Man pages: talvoro-say's from its --help and --version, talvoro's written
# by hand. Debian wants them compressed with gzip -9n (no name, no time).
# help2man reads the help in its locale's encoding: in the C locale of a
# package build the Japanese example would become question marks.
add_custom_command(
  OUTPUT ${out}/talvoro-say.1.gz
  COMMAND ${HELP2MAN} --no-info --section=1 --locale=C.UTF-8
          "--name=speak Japanese text aloud"
          --include=${here}/talvoro-say.h2m
          --output=${out}/talvoro-say.1 $<TARGET_FILE:talvoro-say>
  COMMAND ${GZIP} -9nf ${out}/talvoro-say.1
  DEPENDS talvoro-say ${here}/talvoro-say.h2m
  COMMENT "Writing the talvoro-say man page"
  VERBATIM)
configure_file(${here}/changelog.in ${out}/changelog @ONLY)
configure_file(${here}/talvoro.1 ${out}/talvoro.1 COPYONLY)
configure_file(${here}/sd_talvoro.1 ${out}/sd_talvoro.1 COPYONLY)
foreach(name talvoro.1 sd_talvoro.1 changelog)
  add_custom_command(
    OUTPUT ${out}/${name}.gz
    COMMAND ${GZIP} -9nkf ${out}/${name}
    DEPENDS ${out}/${name}
    VERBATIM)
endforeach()
add_custom_target(talvoro_package_docs ALL
  DEPENDS ${out}/talvoro-say.1.gz ${out}/talvoro.1.gz ${out}/sd_talvoro.1.gz
          ${out}/changelog.gz)

install(FILES ${out}/talvoro.1.gz ${out}/talvoro-say.1.gz
  ${out}/sd_talvoro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${here}/copyright ${out}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talvoro)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talvoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Talvoro")
set(CPACK_PACKAGE_CONTACT "${TALVORO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reads Japanese text aloud")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "\
Talvoro is a small desktop program that reads Japanese text aloud. Type
or paste text into its window and press Read; words are first rewritten
through the user's substitution file DataFile.ini so that they are
pronounced as wanted. A clipboard monitor can copy every new clipboard
text into the window.
.
The package also holds talvoro-say, which speaks text from its arguments
or standard input, or writes the speech to a WAV file, and sd_talvoro,
an output module that gives Speech Dispatcher (and through it the Orca
screen reader and other programs) Talvoro's Japanese voice.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Data the programs load at run time, which no library dependency names;
# Qt's platform plugins, without which the window cannot open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "open-jtalk-mecab-naist-jdic, kanjidic, espeak-ng-data, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "pulseaudio | pipewire-pulse, fonts-ipafont-gothic | fonts-japanese-gothic")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "speech-dispatcher")
# The module's settings file in /etc is the administrator's to change.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${here}/conffiles)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS ${here}/InstalledSize.cmake)
include(CPack)
