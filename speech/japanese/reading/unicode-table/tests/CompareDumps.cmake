# Runs ICU's dump on the build machine and the table's under Wine, and
# compares what they wrote.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${ICU_DUMP} ${WORK}/icu.txt RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ICU's dump failed: ${result}")
endif()
string(REPLACE "/" "\\" windows_work "${WORK}")
execute_process(COMMAND ${WINE} ${WINDOWS_DUMP} "Z:${windows_work}\\table.txt"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The table's dump failed under Wine: ${result}")
endif()

execute_process(COMMAND diff ${WORK}/icu.txt ${WORK}/table.txt
  OUTPUT_VARIABLE differences RESULT_VARIABLE different)
file(STRINGS ${WORK}/icu.txt runs)
list(LENGTH runs count)
if(different)
  string(SUBSTRING "${differences}" 0 3000 differences)
  message(FATAL_ERROR "The table answers otherwise than ICU under Wine "
    "(${WORK}):\n${differences}")
endif()
message(STATUS "Equal answers for every code point, ${count} runs")
