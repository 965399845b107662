file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${status}")
endif()
foreach(file bin/chompalot share/chompalot/readme.txt share/chompalot/whatsnew.txt
             share/chompalot/SOUND/Start.wav share/chompalot/SOUND/Shoot.wav share/chompalot/SOUND/Enemy.wav
             share/chompalot/SOUND/Miss.wav share/chompalot/SOUND/Over.wav
             share/applications/chompalot.desktop share/icons/hicolor/64x64/apps/chompalot.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/chompalot.desktop entry)
if(NOT entry MATCHES "\nExec=${PREFIX}/bin/chompalot\n" OR NOT entry MATCHES "\nPath=${PREFIX}/share/chompalot\n")
  message(FATAL_ERROR "the desktop entry does not start the program in its run folder:\n${entry}")
endif()
