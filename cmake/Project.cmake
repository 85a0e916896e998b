# Compile settings shared by every target of the suite.

# The structured-exception translator throws from the instruction that faulted:
# every frame between a fault and its catch must carry unwind data for it.
add_compile_options(-fnon-call-exceptions -Wall -Wextra -Wno-unused-parameter)
# A lean windows.h: the parts most units never use (OLE, shell, common
# dialogs, sockets, printing, sound...) come only where a unit includes them.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX STRICT WIN32_LEAN_AND_MEAN NOCOMM NOMCX NOSERVICE
                        NOSOUND NOKANJI NOPROFILER)

# windres reads our resource scripts as UTF-8; string tables come out in
# UTF-16 and the ANSI text calls give the CP1252 bytes.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

# One shared C++ run time for every module, so that exceptions and objects
# cross DLL boundaries: copy it beside the programs.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(dll_path "${dll_path}" REALPATH)
    if(NOT EXISTS "${dll_path}")
        message(FATAL_ERROR "mingw-w64 run-time DLL ${dll} not found")
    endif()
    file(COPY "${dll_path}" DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
endforeach()

# vx_add_test(name SOURCES ... LIBS ... [WINDOWS])
# One test executable per library; ctest runs it once under Wine.
# The headers nearly every C++ unit of a target includes, compiled once per
# target: windows.h and the standard containers are most of a unit's time.
function(vx_precompile target)
    set(headers)
    foreach(h <windows.h> <cstdint> <cstring> <string> <vector> <algorithm> ${ARGN})
        list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

function(vx_add_test name)
    cmake_parse_arguments(T "WINDOWS" "PCH_FROM" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
    # Test programs of one library with the same settings share one header.
    if(T_PCH_FROM AND NOT T_PCH_FROM STREQUAL name)
        target_precompile_headers(${name} REUSE_FROM ${T_PCH_FROM})
    else()
        vx_precompile(${name} <gtest/gtest.h>)
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    if(T_WINDOWS)
        # Windows tests share the one display: one at a time, so that focus,
        # input and screenshots are theirs alone.
        set_tests_properties(${name} PROPERTIES LABELS windows RESOURCE_LOCK display)
    endif()
endfunction()
