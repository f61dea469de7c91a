# Runs zksim from the title stage with scripted input. The stage scripts are the
# game's own title and selection scripts and a stage one of this test.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/stages")
file(COPY "${STAGES}/stage0.txt" "${STAGES}/stage99.txt" "${SRC}/stage1.txt" DESTINATION "${WORK}/stages")

function(run out)
  execute_process(COMMAND "${ZKSIM}" --stages "${WORK}/stages" --fast ${ARGN}
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zksim ${ARGN} failed (${rc}): ${text} ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# 1. Title to stage one.
run(text --stage 0 --frames 240 --input "${SRC}/to_stage_one.txt")
if(NOT text MATCHES "stage=1 ")
  message(FATAL_ERROR "the run from the title did not reach stage one: ${text}")
endif()
# Without input it stays on the title.
run(text --stage 0 --frames 240)
if(NOT text MATCHES "stage=0 ")
  message(FATAL_ERROR "the title left without input: ${text}")
endif()

# 2. A game, back to the title, saved under a typed name, EXIT closes the program.
run(text --stage 0 --frames 700 --input "${SRC}/record_and_save.txt")
if(NOT text MATCHES "quit=1")
  message(FATAL_ERROR "EXIT did not close the program: ${text}")
endif()
if(NOT EXISTS "${WORK}/run1.zkr")
  message(FATAL_ERROR "the replay was not saved under the typed name")
endif()
file(SIZE "${WORK}/run1.zkr" size)
# Four records of 48023 bytes plus "0.9999" and "NORMAL".
if(NOT size EQUAL 192104)
  message(FATAL_ERROR "the saved replay has ${size} bytes")
endif()

# 3. From the title into the replay: loaded from the list and played. Stage one
# loads at frame 211 here and at frame 181 in the recorded game, so frame 400 here
# is frame 370 there: every live character must be the same. (The whole-state hash
# also covers the leftovers of released slots, which differ between the two
# histories.)
run(recorded --stage 0 --frames 370 --dump "${WORK}/recorded.csv" --input "${SRC}/record_and_save.txt")
run(fromTitle --stage 0 --frames 400 --hash --dump "${WORK}/played.csv" --input "${SRC}/load_and_play.txt")
if(NOT fromTitle MATCHES "stage=1 ")
  message(FATAL_ERROR "PLAY did not start the replay: ${fromTitle}")
endif()
file(READ "${WORK}/recorded.csv" recordedDump)
file(READ "${WORK}/played.csv" playedDump)
if(NOT recordedDump STREQUAL playedDump)
  message(FATAL_ERROR "the replay's characters differ from the recorded game's:\n${recordedDump}\n${playedDump}")
endif()
# The heroine moved in the recorded game, so the comparison can fail.
if(recordedDump MATCHES "^0,WK10,AI0,AnimeNumber100,Point0,Rate10,x1440,Y1440,")
  message(FATAL_ERROR "the recorded heroine never moved: ${recordedDump}")
endif()

# Tab held from the first frame of the playback: the same state, whole-state hash included.
file(READ "${SRC}/load_and_play.txt" lines)
file(WRITE "${WORK}/fast.txt" "${lines}215 KEY TAB\n")
run(fast --stage 0 --frames 400 --hash --input "${WORK}/fast.txt")
string(REGEX MATCH "hash=[0-9a-f]+" h1 "${fromTitle}")
string(REGEX MATCH "hash=[0-9a-f]+" h2 "${fast}")
if(h1 STREQUAL "" OR NOT h1 STREQUAL h2)
  message(FATAL_ERROR "fast-forwarded ${h2}, at normal speed ${h1}")
endif()
