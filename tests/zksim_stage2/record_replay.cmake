# A game recorded from stage one, through the stage-one boss, well into stage two
# (debug mode, fire held), and played back: the same world at the end.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --debug --frames 24000 --hash)
execute_process(COMMAND "${ZKSIM}" ${common} --input "${SRC}/held_fire.txt" --record "${WORK}/s2.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${rc}): ${err}")
endif()
if(NOT recorded MATCHES "stage=2 ")
  message(FATAL_ERROR "the recorded run did not end in stage two: ${recorded}")
endif()
execute_process(COMMAND "${ZKSIM}" ${common} --replay "${WORK}/s2.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE played ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the playback failed (${rc}): ${err}")
endif()
string(REGEX MATCH "hash=[0-9a-f]+" recordedHash "${recorded}")
string(REGEX MATCH "hash=[0-9a-f]+" playedHash "${played}")
if(recordedHash STREQUAL "" OR NOT recordedHash STREQUAL playedHash)
  message(FATAL_ERROR "recorded ${recordedHash}, played back ${playedHash}")
endif()
