# Assembles the distribution medium in OUT from the programs SETUP and ENGINE and the demo
# title's data in DEMO (DATA00 and data/ with CG, SNX, SOUND, CURSOR and NAMES.TXT).
foreach(var SETUP ENGINE DEMO OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble_medium: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/TAMRIK)
# file(COPY) keeps the programs' run bits.
file(COPY ${SETUP} DESTINATION ${OUT})
file(COPY ${ENGINE} DESTINATION ${OUT}/TAMRIK)

set(missing "")
if(EXISTS ${DEMO}/DATA00)
  file(COPY ${DEMO}/DATA00 DESTINATION ${OUT}/TAMRIK)
else()
  list(APPEND missing DATA00)
endif()
foreach(item CG SNX SOUND CURSOR NAMES.TXT)
  if(EXISTS ${DEMO}/data/${item})
    file(COPY ${DEMO}/data/${item} DESTINATION ${OUT}/TAMRIK)
  else()
    list(APPEND missing ${item})
  endif()
endforeach()
# The mark of the bundled demo title: setup installs it apart from the player's own game.
file(WRITE ${OUT}/TAMRIK/DEMO.TXT
  "The bundled demo title of tamrik. Its installation is kept apart from the player's game.\n")

if(missing)
  message(WARNING "The medium lacks the demo title's ${missing} (build the target demo_data).")
endif()
