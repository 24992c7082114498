# Regenerates a reference fixture with its script and fails when it differs from the committed
# file. Arguments: PYTHON, SCRIPT, MODE (the script's argument), OUTPUT (scratch file), FIXTURE.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${MODE} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ${MODE} failed (${rc}); scripts/setup.sh installs python3-mpmath")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${FIXTURE} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${FIXTURE} differs from what ${SCRIPT} makes: regenerate and review the diff")
endif()
