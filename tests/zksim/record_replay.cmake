# A game recorded with zksim and played back: both runs must end in the same state.
# Settings (-D): WORK, COMMON (the options of both runs, separated by "|"), INPUT,
# RECORD (more options of the recording), PLAY (more options of the playback), and
# the optional checks EXPECT_STAGE (the recording ends in that stage), EXPECT_SIZE
# (the replay file's bytes), IDLE (the options of a run without input that must end
# elsewhere, so the comparison can fail) and EMPTY_REFUSED (an empty replay file is
# refused with a message).
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(var COMMON RECORD PLAY IDLE)
  string(REPLACE "|" ";" ${var} "${${var}}")
endforeach()

zk_sim("the recorded run" recorded ${COMMON} --input "${INPUT}" ${RECORD} --record "${WORK}/game.zkr")
if(DEFINED EXPECT_STAGE AND NOT recorded MATCHES "stage=${EXPECT_STAGE} ")
  message(FATAL_ERROR "the recorded run did not end in stage ${EXPECT_STAGE}: ${recorded}")
endif()
if(DEFINED EXPECT_SIZE)
  file(SIZE "${WORK}/game.zkr" size)
  if(NOT size EQUAL EXPECT_SIZE)
    message(FATAL_ERROR "the replay file has ${size} bytes, not ${EXPECT_SIZE}")
  endif()
endif()

zk_sim("the playback" played ${COMMON} ${PLAY} --replay "${WORK}/game.zkr")
zk_expect_same_end("${recorded}" "${played}")
if(IDLE)
  zk_expect_input_matters("${recorded}" ${COMMON} ${IDLE})
endif()

if(EMPTY_REFUSED)
  file(WRITE "${WORK}/cut.zkr" "")
  execute_process(COMMAND "${ZKSIM}" ${COMMON} --replay "${WORK}/cut.zkr"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "not a usable replay")
    message(FATAL_ERROR "an empty replay file was accepted (${rc}): ${err}")
  endif()
endif()
