# cmake -DWINE_RUN=<wrapper> -DEXE=<vxbench.exe> -DDIR=<folder> -P run_short.cmake
#
# The vxbench_short test: empties DIR, then runs a small vxbench there with
# every side; the program's own exit code is the verdict.
foreach(v WINE_RUN EXE DIR)
    if(NOT ${v})
        message(FATAL_ERROR "${v} not set")
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${WINE_RUN} ${EXE} -n 1500 --lookups 300 --raw 30 --probe 1 --dir work
                        --sides engine,wal,journal,batch
                WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vxbench ended with ${rc}")
endif()
