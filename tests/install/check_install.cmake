# Installs to PREFIX, checks that exactly FILES arrived and that the desktop
# entry names the installed command and run folder; then installs once more
# with DESTDIR=STAGE and checks that the staged tree holds the same files
# with the same contents.
separate_arguments(FILES)
foreach(root "${PREFIX}" "${STAGE}")
  file(REMOVE_RECURSE "${root}")
endforeach()

function(install_to prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix "${prefix}"
                  RESULT_VARIABLE status OUTPUT_QUIET ${ARGN})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with ${status}")
  endif()
endfunction()

function(files_under root out)
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

install_to("${PREFIX}")
files_under("${PREFIX}" installed)
set(expected ${FILES})
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
file(READ "${PREFIX}/share/applications/example.quillbeck.chompalot.desktop" entry)
# Exec= holds the command in double quotes, a quote inside it as \", and
# that backslash doubled as every backslash of a desktop entry's value is.
string(REPLACE "\"" "\\\\\"" quoted "${PREFIX}/bin/chompalot")
string(FIND "${entry}" "\nExec=\"${quoted}\"\n" exec)
string(FIND "${entry}" "\nPath=${PREFIX}/share/chompalot\n" path)
if(exec LESS 0 OR path LESS 0)
  message(FATAL_ERROR "the desktop entry does not start the installed command in its run folder:\n${entry}")
endif()

set(ENV{DESTDIR} "${STAGE}")
install_to("${PREFIX}")
unset(ENV{DESTDIR})
files_under("${STAGE}${PREFIX}" staged)
if(NOT staged STREQUAL installed)
  message(FATAL_ERROR "staged:\n  ${staged}\ninstalled:\n  ${installed}")
endif()
foreach(file ${installed})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${PREFIX}/${file}" "${STAGE}${PREFIX}/${file}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "the staged ${file} differs from the installed one")
  endif()
endforeach()
