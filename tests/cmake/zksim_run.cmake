# Helpers for the test scripts that run zksim (cmake -P, with ZKSIM set).

# Runs zksim with the remaining arguments and puts its output into out_var; a
# failed run stops the test, naming what it was.
function(zk_sim what out_var)
  execute_process(COMMAND "${ZKSIM}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}): ${out}${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# The "hash=..." of a zksim output, or "" when it has none.
function(zk_hash out_var text)
  string(REGEX MATCH "hash=[0-9a-f]+" h "${text}")
  set(${out_var} "${h}" PARENT_SCOPE)
endfunction()

# Stops the test unless the recorded run and its playback end with the same hash.
function(zk_expect_same_end recorded played)
  zk_hash(a "${recorded}")
  zk_hash(b "${played}")
  if(a STREQUAL "" OR NOT a STREQUAL b)
    message(FATAL_ERROR "recorded ${a}, played back ${b}")
  endif()
endfunction()

# Stops the test when a run without input ends like the recorded one: the
# comparison of recording and playback could then not fail.
function(zk_expect_input_matters recorded)
  zk_sim("the run without input" idle ${ARGN})
  zk_hash(a "${recorded}")
  zk_hash(b "${idle}")
  if(a STREQUAL b)
    message(FATAL_ERROR "a run without input ends like the recorded one")
  endif()
endfunction()
