# Stage one recorded with a weaving heroine and played back: the same world at the end.
# Debug mode keeps her alive, so the recording covers every wave up to the boss.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(common --debug --frames 8000 --hash)
zk_sim("the recorded run" recorded ${common} --input "${SRC}/weave.txt" --record "${WORK}/s1.zkr")
zk_sim("the playback" played ${common} --replay "${WORK}/s1.zkr")
zk_expect_same_end("${recorded}" "${played}")
# The waves react to the heroine: without her input the stage ends elsewhere.
zk_expect_input_matters("${recorded}" ${common} --stage 1)
