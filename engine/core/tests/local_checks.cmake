# The local back-end tests leave copies of the bases they wrote in
# vdxcheck-local/ (their working folder); the base checker must find every
# one of them sound. Runs after vodexcore_tests.
if(NOT DEFINED VDXCHECK_SCRIPT AND EXISTS ${PROJECT_SOURCE_DIR}/tools/vdxcheck/vdxcheck.py)
    set(VDXCHECK_SCRIPT ${PROJECT_SOURCE_DIR}/tools/vdxcheck/vdxcheck.py)
endif()
if(DEFINED VDXCHECK_SCRIPT)
    add_test(NAME vodexcore_local_vdxcheck
             COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DCHECKER=${VDXCHECK_SCRIPT}
                     -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/vdxcheck-local
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/local_checkbases.cmake)
    set_tests_properties(vodexcore_local_vdxcheck PROPERTIES DEPENDS vodexcore_tests)
    set_tests_properties(vodexcore_tests PROPERTIES FIXTURES_SETUP local_bases)
    set_tests_properties(vodexcore_local_vdxcheck PROPERTIES FIXTURES_REQUIRED local_bases)
endif()
