file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run out)
  execute_process(COMMAND "${ZKSIM}" ${ARGN} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "zksim ${ARGN} failed (${rc}): ${text} ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(STRINGS "${SRC}/expected.txt" expected REGEX "^[a-z]+=")
foreach(line ${expected})
  string(REGEX MATCH "^([a-z]+)=(.*)$" _ "${line}")
  set(want_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

# 1. Title to title: the stages in order, and the score the game reached.
run(text --stage 0 --debug --frames 60000 --input "${SRC}/whole_game.txt" --stats --fast)
message(STATUS "${text}")
if(NOT text MATCHES "stages=${want_stages}\n")
  message(FATAL_ERROR "the game did not go title, selection, stages 1-3, ending, title (${want_stages}):\n${text}")
endif()
if(NOT text MATCHES "stage=0 score=0 hiscore=${want_hiscore} ")
  message(FATAL_ERROR "expected the title with hi-score ${want_hiscore}:\n${text}")
endif()

# 2. A recorded game from stage one to the title plays back to the same state. Its
# input is let go late in stage three, so the title it ends on sees no input in
# either run.
run(recorded --debug --frames 70000 --input "${SRC}/whole_game_from_stage_one.txt" --record whole.zkr --hash --stats
    --fast)
run(played --debug --frames 70000 --replay whole.zkr --hash --fast)
if(NOT recorded MATCHES "stages=1,2,3,4,0\n")
  message(FATAL_ERROR "the recorded game did not reach the title through every stage:\n${recorded}")
endif()
string(REGEX MATCH "hash=[0-9a-f]+" a "${recorded}")
string(REGEX MATCH "hash=[0-9a-f]+" b "${played}")
if(NOT a OR NOT a STREQUAL b)
  message(FATAL_ERROR "the replay ended in another state: recorded ${a}, played ${b}")
endif()
