# cmake -DWINE_RUN=<wrapper> -DEXE=<vxsqlbench.exe> -DDIR=<folder> -P run_short.cmake
#
# The vxsqlbench_short test: empties DIR, then runs two stations of 200
# operations each there (and the local base); the program's exit code is
# the verdict of its checks.
foreach(v WINE_RUN EXE DIR)
    if(NOT ${v})
        message(FATAL_ERROR "${v} not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${WINE_RUN} ${EXE} --procs 2 --ops 200 --seconds 300 --articles 100 --dir work
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vxsqlbench ended with ${rc}")
endif()
file(REMOVE_RECURSE ${DIR})
