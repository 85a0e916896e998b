# Writes a module-definition file whose exports forward to another DLL, so a
# DLL can export functions it does not carry (one copy, one state):
#
#   cmake -DHEADERS=a.h;b.h -DMACRO=VXFILE_API -DTARGET_DLL=path/to/x.dll
#         -DOBJDUMP=objdump -DOUTPUT=out.def -P ForwardExports.cmake
#
# The names are the functions the headers declare with MACRO; each must be
# exported by TARGET_DLL, or the build stops here instead of a program
# failing to load later.
foreach(var HEADERS MACRO TARGET_DLL OBJDUMP OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "ForwardExports: ${var} is not set")
    endif()
endforeach()

set(names)
foreach(header IN LISTS HEADERS)
    file(STRINGS ${header} lines REGEX "^[ \t]*${MACRO}[ \t]")
    foreach(line IN LISTS lines)
        if(line MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\(")
            list(APPEND names ${CMAKE_MATCH_1})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
    message(FATAL_ERROR "ForwardExports: no ${MACRO} function in ${HEADERS}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${TARGET_DLL} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ForwardExports: cannot read the exports of ${TARGET_DLL}")
endif()
# Export table lines end with the name: "[   3] +base[   4]  0002 FileOpen".
string(REGEX MATCHALL "[ \t][A-Za-z_][A-Za-z0-9_]*\n" exported "${table}")
string(REGEX REPLACE "[ \t\n]" "" exported "${exported}")

get_filename_component(module ${TARGET_DLL} NAME_WE)
set(text "EXPORTS\n")
set(missing)
foreach(name IN LISTS names)
    list(FIND exported ${name} at)
    if(at LESS 0)
        list(APPEND missing ${name})
    endif()
    string(APPEND text "    ${name} = ${module}.${name}\n")
endforeach()
if(missing)
    message(FATAL_ERROR "ForwardExports: ${TARGET_DLL} does not export ${missing}")
endif()

# Rewritten only when it changes, so the DLL relinks only then.
file(WRITE ${OUTPUT}.tmp "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.tmp ${OUTPUT})
file(REMOVE ${OUTPUT}.tmp)
