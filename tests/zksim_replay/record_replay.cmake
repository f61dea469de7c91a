# Runs zksim: a recorded game, its playback, a run without input and an empty replay file.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --stages "${SRC}/stages" --frames 600 --hash)

zk_sim("the recorded run" recorded ${common} --input "${SRC}/input.txt" --sorcery 2,1,3 --difficulty HARD
       --record "${WORK}/game.zkr")
file(SIZE "${WORK}/game.zkr" size)
# Four records of 48023 bytes plus "0.9999" and "HARD".
if(NOT size EQUAL 192102)
  message(FATAL_ERROR "the replay file has ${size} bytes")
endif()

# The player's own difficulty differs; the replay brings its own.
zk_sim("the playback" played ${common} --difficulty EASY --replay "${WORK}/game.zkr")
zk_expect_same_end("${recorded}" "${played}")
zk_expect_input_matters("${recorded}" ${common} --sorcery 2,1,3 --difficulty HARD --stage 1)

# An empty file is refused with a message and nothing runs.
file(WRITE "${WORK}/cut.zkr" "")
execute_process(COMMAND "${ZKSIM}" ${common} --replay "${WORK}/cut.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "not a usable replay")
  message(FATAL_ERROR "an empty replay file was accepted (${rc}): ${err}")
endif()
