# talvoro_japanese_reading_targets(): defines the Japanese reading step's
# libraries, for speech/japanese and for the fuzz targets (which build
# without the rest of the program). Sets TALVORO_HAVE_MECAB in the caller.
#
# On Linux MeCab is Debian's libmecab, which ships no pkg-config data (only
# mecab-config): the header and the library are looked up directly. On
# Windows it is the static talvoro_mecab of speech/windows/engine-libraries.
enable_language(C)  # Open JTalk's libraries are C
include(${CMAKE_CURRENT_LIST_DIR}/openjtalk/OpenJTalk.cmake)

function(talvoro_japanese_reading_targets)
  if(WIN32)
    set(MECAB_LIBRARY talvoro_mecab)
    set(MECAB_INCLUDE_DIR)  # the target's own
    # Header-only; its package file is for the build machine.
    if(NOT TARGET utf8cpp)
      add_library(utf8cpp INTERFACE IMPORTED GLOBAL)
      target_include_directories(utf8cpp SYSTEM INTERFACE
        /usr/include/utf8cpp)
    endif()
  else()
    find_path(MECAB_INCLUDE_DIR mecab.h)
    find_library(MECAB_LIBRARY mecab)
    if(NOT MECAB_INCLUDE_DIR OR NOT MECAB_LIBRARY)
      message(WARNING "MeCab (libmecab-dev) not found: no Japanese reading")
      set(TALVORO_HAVE_MECAB OFF PARENT_SCOPE)
      return()
    endif()
    find_package(utf8cpp REQUIRED)
  endif()
  talvoro_openjtalk_target()
  if(NOT TARGET talvoro_data_directory)
    add_subdirectory(${PROJECT_SOURCE_DIR}/speech/japanese/data
                     ${CMAKE_BINARY_DIR}/speech/japanese/data)
  endif()
  set(dir ${PROJECT_SOURCE_DIR}/speech/japanese/reading)

  # The parts that need no dictionary: folding, kana rules, numbers,
  # splitting, and the text reading (text/) over any morpheme analyser.
  add_library(talvoro_reading_rules STATIC
    ${dir}/AccentPhrase.cpp
    ${dir}/Counters.cpp
    ${dir}/KanaRules.cpp
    ${dir}/KnownMisreadings.cpp
    ${dir}/LatinSpelling.cpp
    ${dir}/NumberReading.cpp
    ${dir}/PhraseWriter.cpp
    ${dir}/ReadingSplit.cpp
    ${dir}/SpokenWords.cpp
    ${dir}/TextFolding.cpp
    ${dir}/emoji/EmojiNames.cpp
    ${dir}/text/EmojiText.cpp
    ${dir}/text/ForeignScripts.cpp
    ${dir}/text/LatinText.cpp
    ${dir}/text/MecabRuns.cpp
    ${dir}/text/Numbers.cpp
    ${dir}/text/PhraseStarts.cpp
    ${dir}/text/Signs.cpp
    ${dir}/text/TextReading.cpp
    ${dir}/text/TextReadingState.cpp
    ${dir}/text/TimeUnits.cpp
    ${dir}/text/WebAddressText.cpp
    ${dir}/loanwords/EnglishKatakana.cpp
    ${dir}/loanwords/LatinWords.cpp
    ${dir}/loanwords/LoanwordAccent.cpp
    ${dir}/loanwords/Romaji.cpp
    ${dir}/web/WebAddresses.cpp)
  target_include_directories(talvoro_reading_rules PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(talvoro_reading_rules PRIVATE utf8cpp)
  # Unicode's character data (NFKC, scripts, numeric values) from ICU; on
  # Windows, which has no ICU, from the table made from ICU's answers
  # (speech/windows/host-tools).
  if(WIN32)
    target_link_libraries(talvoro_reading_rules PRIVATE
      talvoro_unicode_forms_table)
  else()
    target_sources(talvoro_reading_rules PRIVATE ${dir}/UnicodeForms.cpp)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(ICU_UC REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
    target_link_libraries(talvoro_reading_rules PRIVATE PkgConfig::ICU_UC)
  endif()
  talvoro_warnings(talvoro_reading_rules)

  # Our corrections to naist-jdic's readings (行末 ギョーマツ, not ユクスエ):
  # a MeCab user dictionary beside the system one in the data folder (the
  # platform's CMake compiles them into a data folder of its own).
  if(NOT TALVORO_PLATFORM_DATA_FOLDER)
    find_program(MECAB_DICT_INDEX mecab-dict-index
      PATHS /usr/lib/mecab /usr/libexec/mecab REQUIRED)
    set(corrections ${TALVORO_DATA_DIR}/naist-jdic/corrections.dic)
    add_custom_command(OUTPUT ${corrections}
      COMMAND ${MECAB_DICT_INDEX} -d ${TALVORO_DATA_DIR}/naist-jdic
              -u ${corrections} -f utf-8 -t utf-8
              ${dir}/data/talvoro-reading-corrections.csv > /dev/null
      DEPENDS ${dir}/data/talvoro-reading-corrections.csv
      COMMENT "Compiling the corrections to naist-jdic")
    add_custom_target(talvoro_naist_jdic_corrections ALL
      DEPENDS ${corrections})
  endif()

  add_library(talvoro_japanese_reading STATIC
    ${dir}/JapaneseReading.cpp
    ${dir}/KanjiReadings.cpp
    ${dir}/MecabAnalyzer.cpp
    ${dir}/ReadingClauses.cpp
    ${dir}/loanwords/LoanwordDictionary.cpp
    ${dir}/openjtalk/AccentRules.cpp
    ${dir}/openjtalk/NjdAccent.cpp
    ${dir}/openjtalk/NjdWordLines.cpp
    ${dir}/openjtalk/OpenJTalkBounds.cpp
    ${dir}/userdict/BuiltInReadings.cpp
    ${dir}/userdict/UserDictionaryCompiler.cpp
    ${dir}/userdict/UserDictionaryFile.cpp
    ${dir}/userdict/UserDictionaryWatcher.cpp
    ${dir}/userdict/UserWord.cpp)
  # The compiler's process and the file's version: each platform's own
  # (the Windows ones are speech/windows/userdict's library).
  if(WIN32)
    target_link_libraries(talvoro_japanese_reading PRIVATE
      talvoro_user_dictionary_windows)
  else()
    target_sources(talvoro_japanese_reading PRIVATE
      ${dir}/userdict/DictionaryCompilerProcess.cpp
      ${PROJECT_SOURCE_DIR}/speech/linux/userdict/PosixCompilerProcess.cpp
      ${PROJECT_SOURCE_DIR}/speech/linux/userdict/PosixFileVersion.cpp)
  endif()
  target_include_directories(talvoro_japanese_reading PUBLIC
    ${PROJECT_SOURCE_DIR} PRIVATE ${MECAB_INCLUDE_DIR})
  find_package(Threads REQUIRED)
  target_link_libraries(talvoro_japanese_reading
    PUBLIC talvoro_reading_rules
    PRIVATE talvoro_openjtalk talvoro_data_directory ${MECAB_LIBRARY} utf8cpp
            Threads::Threads talvoro_user_dictionary_path)
  talvoro_warnings(talvoro_japanese_reading)
  if(TARGET talvoro_naist_jdic_corrections)
    add_dependencies(talvoro_japanese_reading talvoro_naist_jdic_corrections)
  endif()
  set(TALVORO_HAVE_MECAB ON PARENT_SCOPE)
  # libmecab's dictionary compiler as a program of its own, which the
  # reading step starts for the user dictionary: built beside talvoro-say
  # (found there by the build tree's programs), installed where private
  # programs go. Programs elsewhere in the build tree use the build's one;
  # a package build's programs, the installed one. On Windows it is
  # speech/windows/userdict's, beside Talvoro.exe.
  if(WIN32)
    add_dependencies(talvoro_japanese_reading talvoro-dict-compile)
  else()
    include(GNUInstallDirs)
    add_executable(talvoro-dict-compile ${dir}/userdict/talvoro-dict-compile.cpp)
    target_include_directories(talvoro-dict-compile PRIVATE ${MECAB_INCLUDE_DIR})
    target_link_libraries(talvoro-dict-compile PRIVATE ${MECAB_LIBRARY})
    set_target_properties(talvoro-dict-compile PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    talvoro_warnings(talvoro-dict-compile)
    install(TARGETS talvoro-dict-compile
      RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/talvoro)
    if(TALVORO_PACKAGE)
      set(compiler
        ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/talvoro/talvoro-dict-compile)
    else()
      set(compiler $<TARGET_FILE:talvoro-dict-compile>)
    endif()
    target_compile_definitions(talvoro_japanese_reading
      PRIVATE TALVORO_DICT_COMPILER="${compiler}")
    add_dependencies(talvoro_japanese_reading talvoro-dict-compile)
  endif()

  # Other programs' dictionaries read for the user's (JSON by nlohmann-json,
  # header-only: for Windows its headers alone, in a folder of their own).
  if(WIN32)
    if(NOT TARGET nlohmann_json::nlohmann_json)
      set(headers ${CMAKE_BINARY_DIR}/host-headers/nlohmann-json)
      file(MAKE_DIRECTORY ${headers})
      file(CREATE_LINK /usr/include/nlohmann ${headers}/nlohmann SYMBOLIC)
      add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
      target_include_directories(nlohmann_json::nlohmann_json SYSTEM
        INTERFACE ${headers})
    endif()
  else()
    find_package(nlohmann_json REQUIRED)
  endif()
  add_library(talvoro_user_dictionary_import STATIC
    ${dir}/userdict/UserDictionaryImport.cpp)
  target_link_libraries(talvoro_user_dictionary_import
    PUBLIC talvoro_japanese_reading
    PRIVATE nlohmann_json::nlohmann_json utf8cpp)
  talvoro_warnings(talvoro_user_dictionary_import)
endfunction()
