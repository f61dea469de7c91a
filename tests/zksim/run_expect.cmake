# One zksim run and what its summary and its dump must show. Settings (-D): ARGS
# (the options, separated by "|"), WORK, EXPECT (a pattern the output must match),
# NONZERO_SCORE (the run must have scored), DUMP_EXPECT (a pattern the character
# dump after the last frame must match).
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
string(REPLACE "|" ";" ARGS "${ARGS}")
if(DEFINED DUMP_EXPECT)
  list(APPEND ARGS --dump "${WORK}/end.csv")
endif()
zk_sim("the run" out ${ARGS})
if(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "the run did not end as expected (${EXPECT}): ${out}")
endif()
if(NONZERO_SCORE AND out MATCHES "stage=[0-9]+ score=0 ")
  message(FATAL_ERROR "the run scored nothing: ${out}")
endif()
if(DEFINED DUMP_EXPECT)
  file(READ "${WORK}/end.csv" dump)
  if(NOT dump MATCHES "${DUMP_EXPECT}")
    message(FATAL_ERROR "the dump after the last frame lacks ${DUMP_EXPECT}")
  endif()
endif()
