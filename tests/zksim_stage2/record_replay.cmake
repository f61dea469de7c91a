# A game recorded from stage one, through the stage-one boss, well into stage two
# (debug mode, fire held), and played back: the same world at the end.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --debug --frames 24000 --hash)
zk_sim("the recorded run" recorded ${common} --input "${SRC}/held_fire.txt" --record "${WORK}/s2.zkr")
if(NOT recorded MATCHES "stage=2 ")
  message(FATAL_ERROR "the recorded run did not end in stage two: ${recorded}")
endif()
zk_sim("the playback" played ${common} --replay "${WORK}/s2.zkr")
zk_expect_same_end("${recorded}" "${played}")
