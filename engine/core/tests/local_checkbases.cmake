# cmake -DPYTHON=... -DCHECKER=... -DFOLDER=... -P local_checkbases.cmake
file(GLOB bases ${FOLDER}/*.vdx)
if(NOT bases)
    message(FATAL_ERROR "no base in ${FOLDER}: run vodexcore_tests first")
endif()
execute_process(COMMAND ${PYTHON} ${CHECKER} ${bases} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the checker found damaged bases (status ${rc})")
endif()
