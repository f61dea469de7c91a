# Starts zelka-kalden in an empty working folder for 300 frames and checks that it
# ends normally, leaves a screenshot of the expected size and saves config.cfg
# with the launcher's bits kept.
#   small: no settings file (full screen 320 x 240 mode): a 320 x 240 frame
#   large: window, 640 x 480 with scan lines: a 640 x 480 frame
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(MODE STREQUAL "large")
  # Byte 0: window + large size; byte 1: scan lines.
  execute_process(COMMAND printf "\\240\\100" OUTPUT_FILE "${WORK}/config.cfg")
  set(want_w 640)
  set(want_h 480)
  set(want_head "a040")
else()
  set(want_w 320)
  set(want_h 240)
  set(want_head "0000")
endif()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          "${EXE}" --home "${WORK}" --frames 300 --screenshot shot.png --stats
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 50)
message(STATUS "stdout:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zelka-kalden ended with ${rc}\n${err}")
endif()
if(NOT out MATCHES "frames=300 ")
  message(FATAL_ERROR "zelka-kalden did not run 300 frames:\n${out}")
endif()

if(NOT EXISTS "${WORK}/shot.png")
  message(FATAL_ERROR "no screenshot was written")
endif()
# PNG: the IHDR chunk holds width and height as big-endian 32-bit numbers at 16.
file(READ "${WORK}/shot.png" sig LIMIT 8 HEX)
if(NOT sig STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is not a PNG file (${sig})")
endif()
file(READ "${WORK}/shot.png" ihdr OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${ihdr}" 0 8 whex)
string(SUBSTRING "${ihdr}" 8 8 hhex)
math(EXPR w "0x${whex}")
math(EXPR h "0x${hhex}")
if(NOT w EQUAL want_w OR NOT h EQUAL want_h)
  message(FATAL_ERROR "screenshot is ${w} x ${h}, expected ${want_w} x ${want_h}")
endif()

# The settings were saved at shutdown: 15 bytes, launcher bits as they were,
# the hi-score raised to 1 at the start of play.
file(SIZE "${WORK}/config.cfg" size)
if(NOT size EQUAL 15)
  message(FATAL_ERROR "config.cfg has ${size} bytes, expected 15")
endif()
file(READ "${WORK}/config.cfg" cfg HEX)
string(SUBSTRING "${cfg}" 0 4 head)
string(SUBSTRING "${cfg}" 16 8 hiscore)
if(NOT head STREQUAL want_head OR NOT hiscore STREQUAL "01000000")
  message(FATAL_ERROR "config.cfg holds ${cfg}")
endif()
file(GLOB leftovers "${WORK}/*.tmp")
if(leftovers)
  message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()
