# The desktop program started with --practice: it plays stage one from its start
# for 900 frames, ends normally, saves config.cfg byte for byte as it was (no
# practice setting leaks into it; that the hi-score never rises is the game's own
# test, practice_test) and notes in zelka-kalden.ini that stage one was reached.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# Window mode; NORMAL; hi-score 300 (bytes 8-11, little-endian: 0x2c 0x01).
execute_process(COMMAND printf "\\200\\000\\000\\000\\000\\000\\000\\000\\054\\001\\000\\000\\000\\000\\000"
                OUTPUT_FILE "${WORK}/config.cfg")
file(READ "${WORK}/config.cfg" before HEX)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          "${EXE}" --home "${WORK}" --practice 1 --frames 900
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zelka-kalden --practice 1 ended with ${rc}\n${err}")
endif()
if(NOT err MATCHES "practising 1")
  message(FATAL_ERROR "the practice did not start:\n${err}")
endif()
file(READ "${WORK}/config.cfg" after HEX)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "config.cfg changed: ${before} -> ${after}")
endif()
file(READ "${WORK}/zelka-kalden.ini" ini)
if(NOT ini MATCHES "practice_reached=1\n")
  message(FATAL_ERROR "zelka-kalden.ini does not note stage one:\n${ini}")
endif()
