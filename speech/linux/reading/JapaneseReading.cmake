# talvoro_japanese_reading_targets(): defines the Japanese reading step's
# libraries, for speech/linux and for the fuzz targets (which build without
# the rest of the Linux program). Sets TALVORO_HAVE_MECAB in the caller.
#
# MeCab ships no pkg-config data on Debian (only mecab-config): the header
# and the library are looked up directly.
enable_language(C)  # Open JTalk's libraries are C
include(${CMAKE_CURRENT_LIST_DIR}/openjtalk/OpenJTalk.cmake)

function(talvoro_japanese_reading_targets)
  find_path(MECAB_INCLUDE_DIR mecab.h)
  find_library(MECAB_LIBRARY mecab)
  if(NOT MECAB_INCLUDE_DIR OR NOT MECAB_LIBRARY)
    message(WARNING "MeCab (libmecab-dev) not found: no Japanese reading")
    set(TALVORO_HAVE_MECAB OFF PARENT_SCOPE)
    return()
  endif()
  find_package(utf8cpp REQUIRED)
  talvoro_openjtalk_target()
  if(NOT TARGET talvoro_data_directory)
    add_subdirectory(${PROJECT_SOURCE_DIR}/speech/linux/data
                     ${CMAKE_BINARY_DIR}/speech/linux/data)
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/speech/linux/reading)

  # The parts that need no dictionary: folding, kana rules, numbers,
  # splitting, and the pipeline over any morpheme analyser.
  add_library(talvoro_reading_rules STATIC
    ${dir}/AccentPhrase.cpp
    ${dir}/Counters.cpp
    ${dir}/KanaRules.cpp
    ${dir}/KnownMisreadings.cpp
    ${dir}/LatinSpelling.cpp
    ${dir}/NumberReading.cpp
    ${dir}/PhraseWriter.cpp
    ${dir}/ReadingPipeline.cpp
    ${dir}/ReadingSplit.cpp
    ${dir}/SpokenWords.cpp
    ${dir}/TextFolding.cpp
    ${dir}/emoji/EmojiNames.cpp
    ${dir}/loanwords/EnglishKatakana.cpp
    ${dir}/loanwords/LatinWords.cpp
    ${dir}/loanwords/LoanwordAccent.cpp
    ${dir}/loanwords/Romaji.cpp
    ${dir}/web/WebAddresses.cpp)
  target_include_directories(talvoro_reading_rules PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(talvoro_reading_rules PRIVATE utf8cpp)
  talvoro_warnings(talvoro_reading_rules)

  # Our corrections to naist-jdic's readings (行末 ギョーマツ, not ユクスエ):
  # a MeCab user dictionary beside the system one in the data folder.
  find_program(MECAB_DICT_INDEX mecab-dict-index
    PATHS /usr/lib/mecab /usr/libexec/mecab REQUIRED)
  set(corrections ${TALVORO_DATA_DIR}/naist-jdic/corrections.dic)
  add_custom_command(OUTPUT ${corrections}
    COMMAND ${MECAB_DICT_INDEX} -d ${TALVORO_DATA_DIR}/naist-jdic
            -u ${corrections} -f utf-8 -t utf-8
            ${dir}/data/talvoro-reading-corrections.csv > /dev/null
    DEPENDS ${dir}/data/talvoro-reading-corrections.csv
    COMMENT "Compiling the corrections to naist-jdic")
  add_custom_target(talvoro_naist_jdic_corrections ALL DEPENDS ${corrections})

  add_library(talvoro_japanese_reading STATIC
    ${dir}/JapaneseReading.cpp
    ${dir}/KanjiReadings.cpp
    ${dir}/MecabAnalyzer.cpp
    ${dir}/loanwords/LoanwordDictionary.cpp
    ${dir}/openjtalk/AccentRules.cpp
    ${dir}/openjtalk/NjdAccent.cpp)
  target_include_directories(talvoro_japanese_reading PUBLIC
    ${PROJECT_SOURCE_DIR} PRIVATE ${MECAB_INCLUDE_DIR})
  # The data folder's lookup; the fuzz preset builds without speech/linux.
  if(NOT TARGET talvoro_data_directory)
    add_library(talvoro_data_directory STATIC
      ${PROJECT_SOURCE_DIR}/speech/linux/data/DataDirectory.cpp)
    target_include_directories(talvoro_data_directory PUBLIC
      ${PROJECT_SOURCE_DIR})
    target_compile_definitions(talvoro_data_directory
      PRIVATE TALVORO_BUILD_DATA_DIR="${CMAKE_BINARY_DIR}/data")
  endif()
  target_link_libraries(talvoro_japanese_reading
    PUBLIC talvoro_reading_rules
    PRIVATE talvoro_openjtalk talvoro_data_directory ${MECAB_LIBRARY} utf8cpp)
  talvoro_warnings(talvoro_japanese_reading)
  add_dependencies(talvoro_japanese_reading talvoro_naist_jdic_corrections)
  set(TALVORO_HAVE_MECAB ON PARENT_SCOPE)
endfunction()
