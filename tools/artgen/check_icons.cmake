# Draws the icon sets twice and requires identical files of the right sizes, then
# feeds the generator broken icon sources and requires clear failures.
# -DGEN=<generator> -DSRC=<assets/art/icons> -DWORK=<scratch dir>
file(REMOVE_RECURSE "${WORK}")
file(GLOB sources "${SRC}/*.txt")
if(NOT sources)
  message(FATAL_ERROR "no icon source in ${SRC}")
endif()
foreach(source ${sources})
  get_filename_component(name "${source}" NAME_WE)
  foreach(run a b)
    execute_process(COMMAND "${GEN}" --icons "${source}" "${name}" "${WORK}/${run}/${name}"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "drawing ${name} failed: ${err}")
    endif()
  endforeach()
  foreach(n 16 32 48 64 128 256 512)
    set(f "${name}/${n}x${n}/${name}.png")
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/a/${f}" "${WORK}/b/${f}" RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
      message(FATAL_ERROR "${f} differs between two runs")
    endif()
    # Width and height from the PNG header, and 8-bit RGBA (colour type 6): the
    # transparent corners need the alpha channel.
    file(READ "${WORK}/a/${f}" ihdr OFFSET 16 LIMIT 10 HEX)
    string(SUBSTRING "${ihdr}" 0 8 wh)
    string(SUBSTRING "${ihdr}" 8 8 hh)
    string(SUBSTRING "${ihdr}" 16 4 depth_type)
    math(EXPR w "0x${wh}")
    math(EXPR h "0x${hh}")
    if(NOT w EQUAL n OR NOT h EQUAL n OR NOT depth_type STREQUAL "0806")
      message(FATAL_ERROR "${f} is ${w} x ${h}, depth and colour type ${depth_type}")
    endif()
  endforeach()
  file(READ "${WORK}/a/${name}/scalable/${name}.svg" svg)
  if(NOT svg MATCHES "shape-rendering=\"crispEdges\"" OR NOT svg MATCHES "<rect ")
    message(FATAL_ERROR "${name}.svg is not the pixel art")
  endif()
endforeach()

# Broken sources: each must fail with its file and line, and write nothing.
# Each case: name|source text|the message it must give.
set(cases
  "short|colour k 1a1028\nicon 16\nkkkkkkkkkkkkkkkk\nkkkkkkkkkkkkkkk\n|short.txt:4: picture line must be 16 characters"
  "colour|icon 16\nq...............\n|colour.txt:2: colour 'q' is not defined"
  "early|colour k 1a1028\nicon 16\nkkkkkkkkkkkkkkkk\n|early.txt:3: the picture ends 15 lines early"
  "nosize|colour k 1a1028\nicon 24\n|nosize.txt: no drawn size divides 16")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 name)
  list(GET c 1 text)
  list(GET c 2 want)
  if(name STREQUAL "nosize")
    string(REPEAT "kkkkkkkkkkkkkkkkkkkkkkkk\n" 24 rows)
    string(APPEND text "${rows}")
  endif()
  file(WRITE "${WORK}/bad/${name}.txt" "${text}")
  execute_process(COMMAND "${GEN}" --icons "${WORK}/bad/${name}.txt" "${name}" "${WORK}/bad/out-${name}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the broken icon source ${name}.txt was accepted")
  endif()
  if(EXISTS "${WORK}/bad/out-${name}")
    message(FATAL_ERROR "the broken icon source ${name}.txt left pictures behind")
  endif()
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "unclear message for ${name}.txt: ${err} (expected ${want})")
  endif()
endforeach()
