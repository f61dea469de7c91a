# Stage one recorded with a weaving heroine and played back: the same world at the end.
# Debug mode keeps her alive, so the recording covers every wave up to the boss.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --debug --frames 8000 --hash)
execute_process(COMMAND "${ZKSIM}" ${common} --input "${SRC}/weave.txt" --record "${WORK}/s1.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${rc}): ${err}")
endif()
execute_process(COMMAND "${ZKSIM}" ${common} --replay "${WORK}/s1.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE played ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the playback failed (${rc}): ${err}")
endif()
string(REGEX MATCH "hash=[0-9a-f]+" recordedHash "${recorded}")
string(REGEX MATCH "hash=[0-9a-f]+" playedHash "${played}")
if(recordedHash STREQUAL "" OR NOT recordedHash STREQUAL playedHash)
  message(FATAL_ERROR "recorded ${recordedHash}, played back ${playedHash}")
endif()
# The waves react to the heroine: without her input the stage ends elsewhere.
execute_process(COMMAND "${ZKSIM}" ${common} --stage 1 OUTPUT_VARIABLE idle ERROR_QUIET)
string(REGEX MATCH "hash=[0-9a-f]+" idleHash "${idle}")
if(idleHash STREQUAL recordedHash)
  message(FATAL_ERROR "a run without input ends like the recorded one")
endif()
