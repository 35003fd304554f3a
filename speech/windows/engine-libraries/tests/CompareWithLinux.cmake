# Runs the Windows probe under Wine and its Linux twin on the same data,
# then compares what they wrote, file by file.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/linux ${WORK}/windows)

# A path as Wine's drive Z: (the whole file system) names it.
function(windows_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${LINUX_PROBE} ${DATA}/naist-jdic ${DATA}/mecabrc
    ${DATA}/voices/mei_normal.htsvoice ${WORK}/linux
  RESULT_VARIABLE linux_result)
if(NOT linux_result EQUAL 0)
  message(FATAL_ERROR "The Linux probe failed: ${linux_result}")
endif()

foreach(name dictionary rc voice output)
  set(unix_dictionary ${DATA}/naist-jdic)
  set(unix_rc ${DATA}/mecabrc)
  set(unix_voice ${DATA}/voices/mei_normal.htsvoice)
  set(unix_output ${WORK}/windows)
  windows_path(${name} ${unix_${name}})
endforeach()
execute_process(COMMAND ${WINE} ${WINDOWS_PROBE} ${dictionary} ${rc} ${voice}
    ${output}
  RESULT_VARIABLE windows_result)
if(NOT windows_result EQUAL 0)
  message(FATAL_ERROR "The Windows probe failed under Wine: ${windows_result}")
endif()

# The reference itself must be a real analysis, or equality proves nothing.
file(READ ${WORK}/linux/mecab.txt analysis)
if(NOT analysis MATCHES "東京\t名詞,固有名詞")
  message(FATAL_ERROR "The Linux analysis lacks 東京 as a name:\n${analysis}")
endif()

set(failed)
foreach(name mecab.txt labels.txt speech.wav)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${WORK}/linux/${name} ${WORK}/windows/${name}
    RESULT_VARIABLE different)
  file(SIZE ${WORK}/linux/${name} size)
  if(different)
    message(SEND_ERROR "${name} differs from Linux (${WORK})")
    set(failed ON)
  else()
    message(STATUS "${name}: equal to Linux's, ${size} bytes")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "The Windows libraries do not match Linux")
endif()
