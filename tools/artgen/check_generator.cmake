# Runs the sheet generator twice and requires identical files, then feeds it a
# broken sprite source and requires a clear failure.
# -DGEN=<generator> -DSRC=<assets/art> -DFONT=<font> -DWORK=<scratch dir>
file(REMOVE_RECURSE "${WORK}")
foreach(run a b)
  execute_process(COMMAND "${GEN}" "${SRC}" "${FONT}" "${WORK}/${run}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "generator run ${run} failed: ${rc}")
  endif()
endforeach()
foreach(f chip.png msk.png chipr.png mskr.png contact_sheet.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/a/${f}" "${WORK}/b/${f}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()

# A picture line of the wrong width must be reported with its file and line.
file(MAKE_DIRECTORY "${WORK}/bad/sprites")
file(COPY "${SRC}/glyphs.txt" "${SRC}/captions.txt" DESTINATION "${WORK}/bad")
file(WRITE "${WORK}/bad/sprites/broken.txt"
  "colour k 1a1028\nsprite 14 1\nkkkkkkkk\nkkkkkkkk\nkkkkkkk\nkkkkkkkk\nkkkkkkkk\nkkkkkkkk\nkkkkkkkk\nkkkkkkkk\n")
execute_process(COMMAND "${GEN}" "${WORK}/bad" "${FONT}" "${WORK}/bad/out"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a broken sprite source was accepted")
endif()
if(NOT err MATCHES "broken.txt:5: picture line must be 8 characters")
  message(FATAL_ERROR "unclear message for a broken sprite source: ${err}")
endif()
if(EXISTS "${WORK}/bad/out/chip.png")
  message(FATAL_ERROR "a sheet was written from a broken source")
endif()
