# talvoro_user_dictionary_platform_tests(TARGET COMMAND... [DEPENDS...]):
# adds the tests of the user dictionary's platform parts to the test program
# TARGET: the file's version (FileVersionTest.cpp) and the dictionary
# compiler's process (DictionaryCompilerProcessTest.cpp), with what the
# latter reads:
# - naist-jdic's files that the compiler reads, with a dicrc, in a folder
#   with a Japanese name and a space;
# - the words of data/compiler-words.csv compiled by the build with
#   COMMAND, in which @SYSTEM@, @WORDS@ and @OUTPUT@ stand for that folder,
#   the CSV file and the compiled file (DEPENDS: what the command needs
#   built first): the dictionary the compiler process must make byte for
#   byte;
# - talvoro_endless_compiler, a compiler that never ends.
# On Windows the paths are given as Wine's drive Z: names them.
function(talvoro_user_dictionary_platform_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;DEPENDS")
  set(here ${PROJECT_SOURCE_DIR}/speech/japanese/reading/userdict/tests)
  set(NAIST_JDIC_DIR "/var/lib/mecab/dic/open-jtalk/naist-jdic" CACHE PATH
    "Folder of the naist-jdic dictionary files (sys.dic, matrix.bin, ...)")
  set(system "${CMAKE_CURRENT_BINARY_DIR}/辞書 データ/naist-jdic")
  file(MAKE_DIRECTORY ${system})
  file(WRITE ${system}/dicrc
    "cost-factor = 800\n"
    "bos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n"
    "eval-size = 8\n"
    "unk-eval-size = 4\n"
    "config-charset = UTF-8\n")
  foreach(name matrix.bin char.bin left-id.def right-id.def rewrite.def
               pos-id.def)
    file(CREATE_LINK ${NAIST_JDIC_DIR}/${name} ${system}/${name} SYMBOLIC)
  endforeach()

  set(words ${here}/data/compiler-words.csv)
  set(reference ${CMAKE_CURRENT_BINARY_DIR}/compiler-words-reference.dic)
  set(command ${arg_COMMAND})
  list(TRANSFORM command REPLACE "@SYSTEM@" "${system}")
  list(TRANSFORM command REPLACE "@WORDS@" "${words}")
  list(TRANSFORM command REPLACE "@OUTPUT@" "${reference}")
  add_custom_command(OUTPUT ${reference}
    COMMAND ${command} > ${CMAKE_CURRENT_BINARY_DIR}/compiler-words-reference.log
    DEPENDS ${words} ${arg_DEPENDS}
    COMMENT "Compiling the dictionary compiler tests' reference")
  add_custom_target(${target}_reference DEPENDS ${reference})
  add_dependencies(${target} ${target}_reference)

  if(NOT TARGET talvoro_endless_compiler)
    add_executable(talvoro_endless_compiler ${here}/EndlessCompiler.cpp)
    talvoro_warnings(talvoro_endless_compiler)
    if(WIN32)
      target_link_options(talvoro_endless_compiler PRIVATE -municode)
    endif()
  endif()
  add_dependencies(${target} talvoro_endless_compiler)

  set(drive)
  if(WIN32)
    set(drive "Z:")
  endif()
  target_sources(${target} PRIVATE ${here}/DictionaryCompilerProcessTest.cpp
    ${here}/FileVersionTest.cpp)
  target_compile_definitions(${target} PRIVATE
    TALVORO_TEST_SYSTEM_FOLDER="${drive}${system}"
    TALVORO_TEST_WORDS="${drive}${words}"
    TALVORO_TEST_REFERENCE="${drive}${reference}"
    TALVORO_TEST_ENDLESS_COMPILER="${drive}$<TARGET_FILE:talvoro_endless_compiler>")
endfunction()
