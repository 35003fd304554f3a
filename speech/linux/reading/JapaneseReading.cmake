# talvoro_japanese_reading_targets(): defines the Japanese reading step's
# libraries, for speech/linux and for the fuzz targets (which build without
# the rest of the Linux program). Sets TALVORO_HAVE_MECAB in the caller.
#
# MeCab ships no pkg-config data on Debian (only mecab-config): the header
# and the library are looked up directly.
function(talvoro_japanese_reading_targets)
  find_path(MECAB_INCLUDE_DIR mecab.h)
  find_library(MECAB_LIBRARY mecab)
  if(NOT MECAB_INCLUDE_DIR OR NOT MECAB_LIBRARY)
    message(WARNING "MeCab (libmecab-dev) not found: no Japanese reading")
    set(TALVORO_HAVE_MECAB OFF PARENT_SCOPE)
    return()
  endif()
  find_package(utf8cpp REQUIRED)
  set(dir ${PROJECT_SOURCE_DIR}/speech/linux/reading)

  # The parts that need no dictionary: folding, kana rules, numbers,
  # splitting, and the pipeline over any morpheme analyser.
  add_library(talvoro_reading_rules STATIC
    ${dir}/Counters.cpp
    ${dir}/KanaRules.cpp
    ${dir}/KnownMisreadings.cpp
    ${dir}/LatinSpelling.cpp
    ${dir}/NumberReading.cpp
    ${dir}/PhraseWriter.cpp
    ${dir}/ReadingPipeline.cpp
    ${dir}/ReadingSplit.cpp
    ${dir}/TextFolding.cpp
    ${dir}/emoji/EmojiNames.cpp
    ${dir}/loanwords/EnglishKatakana.cpp
    ${dir}/loanwords/LatinWords.cpp
    ${dir}/loanwords/Romaji.cpp
    ${dir}/web/WebAddresses.cpp)
  target_include_directories(talvoro_reading_rules PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(talvoro_reading_rules PRIVATE utf8cpp)
  talvoro_warnings(talvoro_reading_rules)

  add_library(talvoro_japanese_reading STATIC
    ${dir}/JapaneseReading.cpp
    ${dir}/KanjiReadings.cpp
    ${dir}/MecabAnalyzer.cpp
    ${dir}/loanwords/LoanwordDictionary.cpp)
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
    PRIVATE ${MECAB_LIBRARY} utf8cpp talvoro_data_directory)
  talvoro_warnings(talvoro_japanese_reading)
  set(TALVORO_HAVE_MECAB ON PARENT_SCOPE)
endfunction()
