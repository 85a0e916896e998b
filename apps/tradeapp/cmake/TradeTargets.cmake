# One library of tradeapp per folder: its sources are every .cpp of the
# folders given, its public headers under include/, its test programs made of
# tests/*_test.cpp (run in parallel) and tests/ui/*_test.cpp (window tests,
# one at a time on the display). The folder's areas are written side by side,
# so nothing here names a source file.
function(trade_add_library name)
    cmake_parse_arguments(T "" "" "DIRS;LIBS;TEST_LIBS" ${ARGN})
    set(globs)
    foreach(dir ${T_DIRS})
        list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                               PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${T_LIBS})
    vx_precompile(${name})

    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*_test.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.rc)
    if(tests)
        vx_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${T_TEST_LIBS})
        target_include_directories(${name}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        add_dependencies(${name}_tests traderes)
    endif()
    # A test program's resource script (tests/*.rc, tests/ui/*.rc) includes
    # the toolkit's, which every program carries.
    file(GLOB uitests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/ui/*_test.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/tests/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/ui/*.rc)
    list(FILTER uitests EXCLUDE REGEX "/support/.*_test\\.cpp$")
    if(uitests)
        vx_add_test(${name}_ui_tests SOURCES ${uitests} LIBS ${name} gxtestlib ${T_TEST_LIBS} WINDOWS)
        target_include_directories(${name}_ui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
        add_dependencies(${name}_ui_tests traderes)
    endif()
endfunction()
