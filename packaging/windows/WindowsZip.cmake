# The Windows zip, Talvoro-VERSION-x64.zip or -x86.zip, with one folder of
# the same name holding Talvoro.exe (static: no DLL beside it), README.txt
# (the README's Windows section), INSTALL.txt (what must be installed
# first) and the licences. Text files get CR LF line ends for Notepad.
set(here ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(out ${CMAKE_CURRENT_BINARY_DIR})
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(TALVORO_ZIP_ARCH x64)
  set(TALVORO_ZIP_BITS 64)
else()
  set(TALVORO_ZIP_ARCH x86)
  set(TALVORO_ZIP_BITS 32)
endif()

# write_windows_text(NAME TEXT): NAME in the build folder, with CR LF.
function(write_windows_text name text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${out}/${name} "${text}")
endfunction()

set(readme ${PROJECT_SOURCE_DIR}/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme}
  ${here}/INSTALL.txt.in ${here}/Licences.txt)
file(READ ${readme} text)
string(FIND "${text}" "\n## Windows\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no \"## Windows\" section for the zip")
endif()
math(EXPR start "${start} + 1")
string(SUBSTRING "${text}" ${start} -1 text)
string(FIND "${text}" "\n## " end)
string(SUBSTRING "${text}" 0 ${end} text)
write_windows_text(README.txt "${text}\n")

configure_file(${here}/INSTALL.txt.in ${out}/INSTALL.txt.lf @ONLY)
file(READ ${out}/INSTALL.txt.lf text)
write_windows_text(INSTALL.txt "${text}")
file(READ ${here}/Licences.txt text)
write_windows_text(Licences.txt "${text}")
# The mingw-w64 runtime and its threads library are linked into the exe.
set(MINGW_W64_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright CACHE
  FILEPATH "Copyright file of the mingw-w64 runtime linked into the program")
file(READ ${MINGW_W64_COPYRIGHT} text)
write_windows_text(Licences-mingw-w64.txt "${text}")

install(FILES ${out}/README.txt ${out}/INSTALL.txt ${out}/Licences.txt
  ${out}/Licences-mingw-w64.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Talvoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Talvoro-${PROJECT_VERSION}-${TALVORO_ZIP_ARCH})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
