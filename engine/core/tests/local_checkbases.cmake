# cmake -DPYTHON=... -DCHECKER=... -DFOLDER=... [-DPATTERN=*.vdx] -P local_checkbases.cmake
# Every base a test run kept in FOLDER must satisfy the checker.
if(NOT PATTERN)
    set(PATTERN *.vdx)
endif()
file(GLOB bases ${FOLDER}/${PATTERN})
if(NOT bases)
    message(FATAL_ERROR "no base in ${FOLDER}: run the tests that keep them first")
endif()
execute_process(COMMAND ${PYTHON} ${CHECKER} ${bases} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the checker found damaged bases (status ${rc})")
endif()
