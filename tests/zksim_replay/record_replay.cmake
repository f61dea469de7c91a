# Runs zksim: a recorded game, its playback, a run without input and an empty replay file.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --stages "${SRC}/stages" --frames 600 --hash)

execute_process(COMMAND "${ZKSIM}" ${common} --input "${SRC}/input.txt" --sorcery 2,1,3 --difficulty HARD
                        --record "${WORK}/game.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recorded run failed (${rc}): ${recorded}")
endif()
file(SIZE "${WORK}/game.zkr" size)
# Four records of 48023 bytes plus "0.9999" and "HARD".
if(NOT size EQUAL 192102)
  message(FATAL_ERROR "the replay file has ${size} bytes")
endif()

# The player's own difficulty differs; the replay brings its own.
execute_process(COMMAND "${ZKSIM}" ${common} --difficulty EASY --replay "${WORK}/game.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE played ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the playback failed (${rc}): ${played}")
endif()
string(REGEX MATCH "hash=[0-9a-f]+" recordedHash "${recorded}")
string(REGEX MATCH "hash=[0-9a-f]+" playedHash "${played}")
if(recordedHash STREQUAL "" OR NOT recordedHash STREQUAL playedHash)
  message(FATAL_ERROR "recorded ${recordedHash}, played back ${playedHash}")
endif()

# Without the input the game ends elsewhere (the comparison above can fail).
execute_process(COMMAND "${ZKSIM}" ${common} --sorcery 2,1,3 --difficulty HARD --stage 1
                OUTPUT_VARIABLE idle ERROR_QUIET)
string(REGEX MATCH "hash=[0-9a-f]+" idleHash "${idle}")
if(idleHash STREQUAL recordedHash)
  message(FATAL_ERROR "a run without input ends like the recorded one")
endif()

# An empty file is refused with a message and nothing runs.
file(WRITE "${WORK}/cut.zkr" "")
execute_process(COMMAND "${ZKSIM}" ${common} --replay "${WORK}/cut.zkr"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "not a usable replay")
  message(FATAL_ERROR "an empty replay file was accepted (${rc}): ${err}")
endif()
