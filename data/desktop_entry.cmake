# Included by the install step that writes the desktop entry: sets
# CHOMPALOT_EXEC and CHOMPALOT_PATH, the values of Exec= and Path= for the
# installed command CHOMPALOT_INSTALL_BIN/chompalot and the run folder
# CHOMPALOT_INSTALL_RUN, escaped so that a prefix with blanks, quotes or other
# reserved characters still names them.

# A string value of a desktop entry: a backslash is written doubled.
function(desktop_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Exec= is a command line: an argument is put in double quotes, inside which
# ", `, $ and \ take a backslash, % is written %%; then the whole is a
# string value as above.
set(command "${CHOMPALOT_INSTALL_BIN}/chompalot")
string(REPLACE "\\" "\\\\" command "${command}")
foreach(reserved "\"" "`" "$")
  string(REPLACE "${reserved}" "\\${reserved}" command "${command}")
endforeach()
string(REPLACE "%" "%%" command "${command}")
desktop_string("\"${command}\"" CHOMPALOT_EXEC)
desktop_string("${CHOMPALOT_INSTALL_RUN}" CHOMPALOT_PATH)
