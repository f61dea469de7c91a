# The whole of stage one in debug mode with SHOT held: no run-time error on the way,
# and the tile rows have summoned the keeper of the castle by the end.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
zk_sim("stage one" out --stage 1 --debug --input "${SRC}/held_shot.txt" --frames 7900 --dump "${WORK}/end.csv")
if(NOT out MATCHES "stage=1 ")
  message(FATAL_ERROR "the run left stage one: ${out}")
endif()
file(READ "${WORK}/end.csv" dump)
if(NOT dump MATCHES ",AI10,")
  message(FATAL_ERROR "no boss after 7900 frames of stage one")
endif()
