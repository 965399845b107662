# Runs the replay tool on a script whose second line is unknown.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bad.script "at 0 play\nat 5 fly away\nend 10\n")
execute_process(COMMAND ${TOOL} ${CMAKE_CURRENT_BINARY_DIR}/bad.script
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "exit status ${status}, not 2")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "printed on standard output: ${out}")
endif()
if(NOT err MATCHES "^[^\n]*:2: [^\n]+\n$")
  message(FATAL_ERROR "standard error is not one line naming line 2: '${err}'")
endif()
