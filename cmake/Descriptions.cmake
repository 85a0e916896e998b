# vx_add_description_set(target schema [schema ...])
#
# Compiles each description-set schema at build time into its five resources
# (VDXB, CTDS, CSTR, CTID, CEXT) and a resource script, and adds the script to
# the target, so the set lands in the target's module under its set id.
set(VX_VDXDESC ${CMAKE_CURRENT_LIST_DIR}/../tools/vdxdesc/vdxdesc.py)

function(vx_add_description_set target)
    foreach(schema ${ARGN})
        get_filename_component(schema_abs ${schema} ABSOLUTE)
        get_filename_component(stem ${schema} NAME_WE)
        set(outdir ${CMAKE_CURRENT_BINARY_DIR}/descsets/${stem})
        # The set id names the outputs; read it from the schema's 'set' line.
        file(STRINGS ${schema_abs} set_line REGEX "^[ \t]*set[ \t]+[0-9]+")
        if(NOT set_line)
            message(FATAL_ERROR "${schema}: no 'set' line")
        endif()
        string(REGEX REPLACE "^[ \t]*set[ \t]+([0-9]+).*" "\\1" set_id "${set_line}")
        set(bins)
        foreach(kind vdxb ctds cstr ctid cext)
            list(APPEND bins ${outdir}/set${set_id}.${kind}.bin)
        endforeach()
        set(rc ${outdir}/set${set_id}.rc)
        add_custom_command(
            OUTPUT ${rc} ${bins} ${outdir}/set${set_id}.json
            COMMAND ${Python3_EXECUTABLE} ${VX_VDXDESC} ${schema_abs} --outdir ${outdir}
                    --json ${outdir}/set${set_id}.json
            DEPENDS ${schema_abs} ${VX_VDXDESC}
            COMMENT "Compiling description set ${set_id} (${stem})"
            VERBATIM)
        # windres does not see the binaries the script embeds.
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${bins}" GENERATED TRUE)
        target_sources(${target} PRIVATE ${rc})
    endforeach()
endfunction()
