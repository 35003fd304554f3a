# The Windows zip, Talvoro-VERSION-x64.zip or -x86.zip, with one folder of
# the same name holding Talvoro.exe (static: no DLL beside it), its data
# folder data/ (speech/windows/data: dictionary, voices, reading data),
# README.txt (the README's Windows section), INSTALL.txt (nothing to
# install) and the licences. Text files get CR LF line ends for Notepad.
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

# Licences.txt: who made each part and under which terms, then the full
# texts of the terms that the parts built into the program and the
# dictionary carry, taken from their sources. The voices' and CMUdict's
# terms are in the data folder beside them.
set(licence_texts
  "MeCab's BSD licence"
  ${TALVORO_WINDOWS_ENGINE_SOURCE_CACHE}/mecab-0.996/BSD
  "HTS Engine API's licence (BSD-3-clause)"
  ${TALVORO_WINDOWS_ENGINE_SOURCE_CACHE}/hts_engine_API-1.10/COPYING
  "Open JTalk's licence (BSD-3-clause)"
  ${TALVORO_OPENJTALK_SOURCE_CACHE}/open-jtalk-1.11/COPYING
  "naist-jdic's licence (BSD-3-clause)"
  ${TALVORO_OPENJTALK_SOURCE_CACHE}/open-jtalk-1.11/mecab-naist-jdic/COPYING)
file(READ ${here}/Licences.txt licences)
# Unicode's terms, as the Debian package's copyright gives them: the
# Unicode table built into Talvoro.exe comes from its character data, the
# emoji table (when the data folder has one) from its CLDR.
set(debian_copyright ${PROJECT_SOURCE_DIR}/packaging/linux/copyright)
file(READ ${debian_copyright} text)
string(REGEX MATCH "\nLicense: Unicode-DFS-2016\n(( [^\n]*\n)+)" found
  "${text}")
if(NOT found)
  message(FATAL_ERROR "${debian_copyright} has no Unicode-DFS-2016 text")
endif()
# Debian's form: each line indented by one space, "." for an empty one.
string(REPLACE "\n .\n" "\n\n" text "\n${CMAKE_MATCH_1}")
string(REPLACE "\n " "\n" text "${text}")
string(SUBSTRING "${text}" 1 -1 text)
if("${TALVORO_DATA_DIR}/emoji-ja.txt" IN_LIST TALVORO_READING_DATA_FILES)
  string(APPEND licences "- emoji-ja.txt: the Japanese short names of emoji, "
    "taken from the\n  Unicode CLDR annotations: Copyright 1991-2022 "
    "Unicode, Inc.\n  Unicode-DFS-2016, given below.\n")
endif()
file(WRITE ${out}/unicode-licence.txt "${text}")
list(APPEND licence_texts "The Unicode licence (Unicode-DFS-2016)"
  ${out}/unicode-licence.txt)
list(APPEND licence_sources ${debian_copyright})
while(licence_texts)
  list(POP_FRONT licence_texts title file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: run scripts/install-deps first.")
  endif()
  string(LENGTH "${title}" length)
  string(REPEAT "-" ${length} rule)
  file(READ ${file} text)
  string(APPEND licences "\n\n${title}\n${rule}\n\n${text}")
  list(APPEND licence_sources ${file})
endwhile()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${licence_sources})
write_windows_text(Licences.txt "${licences}")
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
