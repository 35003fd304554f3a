# The reading step's data files, made at build time into the data folder
# ${TALVORO_DATA_DIR}, so that nothing they come from is needed at run time:
#   loanwords.dic         our dictionary of everyday Latin words
#                         (loanwords/loanwords.csv, naist-jdic's CSV format)
#                         compiled as a MeCab user dictionary of naist-jdic
#   emoji-ja.txt          emoji and their Japanese short names from CLDR
#   cmudict-en-us.dict    the CMU pronouncing dictionary (BSD-2, with its
#                         copyright), for the English rules
#   data-files.sha256     the size and SHA-256 of each of those files
# Each is left out with a warning when its source is missing; the reading
# step then spells such words or skips emoji.
set(reading_dir ${PROJECT_SOURCE_DIR}/speech/japanese/reading)
set(reading_data)

find_program(MECAB_DICT_INDEX mecab-dict-index
  PATHS /usr/lib/mecab /usr/libexec/mecab NO_DEFAULT_PATH)
if(MECAB_DICT_INDEX)
  add_custom_command(
    OUTPUT ${TALVORO_DATA_DIR}/loanwords.dic
    COMMAND ${MECAB_DICT_INDEX} -d ${TALVORO_DATA_DIR}/naist-jdic
            -u ${TALVORO_DATA_DIR}/loanwords.dic -f utf-8 -t utf-8
            ${reading_dir}/loanwords/loanwords.csv > /dev/null
    DEPENDS ${reading_dir}/loanwords/loanwords.csv
    COMMENT "Compiling the loanword dictionary")
  list(APPEND reading_data ${TALVORO_DATA_DIR}/loanwords.dic)
else()
  message(WARNING "mecab-dict-index (mecab-utils) not found: "
                  "no loanword dictionary")
endif()

set(CLDR_ANNOTATIONS_DIR "/usr/share/unicode/cldr/common" CACHE PATH
  "Folder of CLDR's annotations/ and annotationsDerived/ (unicode-cldr-core)")
set(cldr_files ${CLDR_ANNOTATIONS_DIR}/annotations/ja.xml
               ${CLDR_ANNOTATIONS_DIR}/annotationsDerived/ja.xml)
if(TALVORO_WINDOWS_EMOJI_TABLE)
  # Made by the Windows build's host tools.
  list(APPEND reading_data ${TALVORO_WINDOWS_EMOJI_TABLE})
elseif(EXISTS ${CLDR_ANNOTATIONS_DIR}/annotations/ja.xml AND NOT CMAKE_CROSSCOMPILING)
  add_executable(make_emoji_table ${reading_dir}/emoji/MakeEmojiTable.cpp)
  talvoro_warnings(make_emoji_table)
  add_custom_command(
    OUTPUT ${TALVORO_DATA_DIR}/emoji-ja.txt
    COMMAND make_emoji_table ${TALVORO_DATA_DIR}/emoji-ja.txt ${cldr_files}
    DEPENDS make_emoji_table ${cldr_files}
    COMMENT "Making the emoji name table")
  list(APPEND reading_data ${TALVORO_DATA_DIR}/emoji-ja.txt)
else()
  message(WARNING "CLDR annotations (unicode-cldr-core) not found: "
                  "emoji are not read")
endif()

set(CMUDICT_FILE "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"
  CACHE FILEPATH "The CMU pronouncing dictionary (pocketsphinx-en-us)")
if(EXISTS ${CMUDICT_FILE})
  add_custom_command(
    OUTPUT ${TALVORO_DATA_DIR}/cmudict-en-us.dict
           ${TALVORO_DATA_DIR}/cmudict-en-us.copyright
    COMMAND ${CMAKE_COMMAND} -E copy ${CMUDICT_FILE}
            ${TALVORO_DATA_DIR}/cmudict-en-us.dict
    COMMAND ${CMAKE_COMMAND} -E copy
            /usr/share/doc/pocketsphinx-en-us/copyright
            ${TALVORO_DATA_DIR}/cmudict-en-us.copyright
    DEPENDS ${CMUDICT_FILE}
    COMMENT "Copying the CMU pronouncing dictionary")
  list(APPEND reading_data ${TALVORO_DATA_DIR}/cmudict-en-us.dict)
else()
  message(WARNING "CMUdict (pocketsphinx-en-us) not found: "
                  "unknown English words are spelled")
endif()

# The size and SHA-256 of each of them and of the corrections to
# naist-jdic, which the engine checks before it trusts them.
set(recorded ${reading_data} ${TALVORO_DATA_DIR}/naist-jdic/corrections.dic)
set(recorded_names)
foreach(file ${recorded})
  file(RELATIVE_PATH name ${TALVORO_DATA_DIR} ${file})
  list(APPEND recorded_names ${name})
endforeach()
string(REPLACE ";" "," recorded_names "${recorded_names}")
add_custom_command(
  OUTPUT ${TALVORO_DATA_DIR}/data-files.sha256
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${TALVORO_DATA_DIR}
          -DFILES=${recorded_names}
          -P ${PROJECT_SOURCE_DIR}/speech/japanese/data/RecordDataFiles.cmake
  DEPENDS ${recorded} ${PROJECT_SOURCE_DIR}/speech/japanese/data/RecordDataFiles.cmake
  COMMENT "Recording the data files' sizes and SHA-256" VERBATIM)

add_custom_target(talvoro_reading_data ALL
  DEPENDS ${reading_data} ${TALVORO_DATA_DIR}/data-files.sha256)
if(TARGET talvoro_windows_emoji_table)
  add_dependencies(talvoro_reading_data talvoro_windows_emoji_table)
endif()
