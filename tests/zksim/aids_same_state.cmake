# The play aids draw and change nothing else. Settings (-D): WORK, RUN (zksim
# options, separated by "|", of a run that must show an aid on its last frame).
# The run with the aids and the run without them end with the same stage hashes
# and state hash, and their last pictures differ (so the aid was drawn there and
# the comparison of states could fail).
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" RUN "${RUN}")
zk_sim("the run with the aids" with ${RUN} --stage-hashes --hash --png "${WORK}/with.png")
zk_sim("the run without them" without ${RUN} --stage-hashes --hash --png "${WORK}/without.png" --no-aids)
zk_hash(a "${with}")
if(a STREQUAL "" OR NOT with STREQUAL without)
  message(FATAL_ERROR "the aids changed the game:\n${with}\n--- without them:\n${without}")
endif()
file(SHA256 "${WORK}/with.png" p)
file(SHA256 "${WORK}/without.png" q)
if(p STREQUAL q)
  message(FATAL_ERROR "the last pictures are the same: no aid was drawn")
endif()
