# Runs zksim over stage three and checks its summary line.
execute_process(COMMAND "${ZKSIM}" --stages "${STAGES}" --stage 3 --debug --input "${INPUT}" --frames 7200
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zksim failed (${rc}): ${err}${out}")
endif()
if(NOT out MATCHES "stage=3 score=([0-9]+) ")
  message(FATAL_ERROR "the run left stage three: ${out}")
endif()
if(CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "held fire scored nothing: ${out}")
endif()
