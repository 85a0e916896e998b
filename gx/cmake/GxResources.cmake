# gx_packed_resources(<target> <name> SOURCES <source>... [PUBLIC])
#
# Runs tools/gen_gxres.py at build time on the readable sources (STR#,
# POPUP, TABCTRL and message tables) into <name>.rc and its packed files in
# this folder's build tree; the target's resource script includes "<name>.rc"
# (PUBLIC: so do the scripts of the targets that link it). Message texts not
# given in the sources come from runtime/res/errcodes.tsv; the names of the
# toolkit's id table (gx/toolkit/res/ids.tsv) may stand for numbers.
function(gx_packed_resources target name)
    cmake_parse_arguments(P "PUBLIC" "" "SOURCES" ${ARGN})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/gxres/${name})
    set(table ${PROJECT_SOURCE_DIR}/runtime/res/errcodes.tsv)
    set(ids ${PROJECT_SOURCE_DIR}/gx/toolkit/res/ids.tsv)
    set(tool ${PROJECT_SOURCE_DIR}/tools/gen_gxres.py)
    set(sources)
    foreach(s ${P_SOURCES})
        get_filename_component(s ${s} ABSOLUTE)
        list(APPEND sources ${s})
    endforeach()
    add_custom_command(
        OUTPUT ${out}/${name}.rc
        COMMAND ${Python3_EXECUTABLE} ${tool} --name ${name} --out ${out} --errcodes ${table} --ids ${ids} ${sources}
        DEPENDS ${tool} ${PROJECT_SOURCE_DIR}/tools/gen_ids.py ${PROJECT_SOURCE_DIR}/tools/gentable.py ${table} ${ids}
                ${sources}
        COMMENT "Generating packed resources ${name}"
        VERBATIM)
    add_custom_target(${target}_${name} DEPENDS ${out}/${name}.rc)
    add_dependencies(${target} ${target}_${name})
    if(P_PUBLIC)
        target_include_directories(${target} PUBLIC ${out})
    else()
        target_include_directories(${target} PRIVATE ${out})
    endif()
endfunction()
