# Plays again with the options named in a committed script's first line
# ("# Played by chompalot-scripted-player OPTIONS") and checks that the player
# still writes that very script.
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
if(NOT first MATCHES "^# Played by chompalot-scripted-player (.*)$")
  message(FATAL_ERROR "${SCRIPT} does not say how it was played")
endif()
separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
execute_process(COMMAND ${PLAYER} ${options} RESULT_VARIABLE status OUTPUT_VARIABLE played)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the player failed with status ${status}")
endif()
file(READ ${SCRIPT} committed)
if(NOT played STREQUAL committed)
  message(FATAL_ERROR "the player no longer writes ${SCRIPT}; regenerate it and its expectations")
endif()
