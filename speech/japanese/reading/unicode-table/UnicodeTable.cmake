# talvoro_unicode_forms_table(GENERATOR tool [DEPENDS file-or-target...]):
# the Unicode table that `tool` (make_unicode_table, built for the machine
# that builds) writes into the build tree, and two libraries over it:
#   talvoro_unicode_table        its answers as unicode_table::PlainForm ...
#                                (UnicodeTable.h)
#   talvoro_unicode_forms_table  UnicodeForms.h answered from it, in place
#                                of UnicodeForms.cpp where there is no ICU
function(talvoro_unicode_forms_table)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "GENERATOR" "DEPENDS")
  set(dir ${PROJECT_SOURCE_DIR}/speech/japanese/reading/unicode-table)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/UnicodeTableData.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${arg_GENERATOR} ${table}
    DEPENDS ${arg_DEPENDS}
    COMMENT "Writing the Unicode table from ICU's answers")
  add_library(talvoro_unicode_table STATIC ${dir}/UnicodeTable.cpp ${table})
  target_include_directories(talvoro_unicode_table PUBLIC ${PROJECT_SOURCE_DIR})
  talvoro_warnings(talvoro_unicode_table)

  add_library(talvoro_unicode_forms_table STATIC ${dir}/UnicodeFormsTable.cpp)
  target_link_libraries(talvoro_unicode_forms_table
    PUBLIC talvoro_unicode_table)
  talvoro_warnings(talvoro_unicode_forms_table)
endfunction()
