# Runs zksim over stage three and checks its summary line.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/zksim_run.cmake")
zk_sim("stage three" out --stages "${STAGES}" --stage 3 --debug --input "${INPUT}" --frames 7200)
if(NOT out MATCHES "stage=3 score=([0-9]+) ")
  message(FATAL_ERROR "the run left stage three: ${out}")
endif()
if(CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "held fire scored nothing: ${out}")
endif()
