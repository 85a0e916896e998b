# cmake -DPYTHON=... -DCHECKER=... -DFOLDER=... -P checkbases.cmake
# The bases cptarec_tests kept for the checker must all be sound.
file(GLOB bases ${FOLDER}/*.qcx)
if(NOT bases)
    message(FATAL_ERROR "no base in ${FOLDER}: run cptarec_tests first")
endif()
execute_process(COMMAND ${PYTHON} ${CHECKER} ${bases} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the checker found damaged bases (status ${rc})")
endif()
