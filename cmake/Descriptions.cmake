# vx_add_description_set(target schema [schema ...])
#
# Compiles each description-set schema at build time into its five resources
# (VDXB, CTDS, CSTR, CTID, CEXT) and a resource script, and adds the script to
# the target, so the set lands in the target's module under its set id.
set(VX_VDXDESC ${CMAKE_CURRENT_LIST_DIR}/../tools/vdxdesc/vdxdesc.py)

function(vx_add_description_set target)
    foreach(schema ${ARGN})
        vx_description_set_script(${schema} rc)
        target_sources(${target} PRIVATE ${rc})
    endforeach()
endfunction()

# vx_description_set_script(schema out_var)
#
# The same compilation, the script left to the caller (out_var: its path,
# in a folder of its own that an include path may name, so that another
# resource script includes it; the caller makes a target depend on it).
function(vx_description_set_script schema out_var)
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
    set(${out_var} ${rc} PARENT_SCOPE)
endfunction()

# vx_add_record_classes(target schema [RECORD_UNITS n] [INDEX_UNITS n])
#
# Generates at build time the record, parameter-record and index classes,
# the factory and the database class of a description set from its schema
# (tools/vdxdesc/vdxclass.py), into the build tree, and adds them to the
# target with their include folder: #include "<code>/f_<file>.h" for one
# record class, "<code>/f_<file>_indexes.h" for the indexes on it,
# "<code>/p_<record>.h" for a parameter record, "<code>/records.h" and
# "<code>/indexes.h" for all of them, <code> the set's base code in lower
# case. The classes are spread over a few units so that a set compiles in
# parallel without one unit per class.
set(VX_VDXCLASS ${CMAKE_CURRENT_LIST_DIR}/../tools/vdxdesc/vdxclass.py)

function(vx_add_record_classes target schema)
    cmake_parse_arguments(RC "" "RECORD_UNITS;INDEX_UNITS" "" ${ARGN})
    if(NOT RC_RECORD_UNITS)
        set(RC_RECORD_UNITS 4)
    endif()
    if(NOT RC_INDEX_UNITS)
        set(RC_INDEX_UNITS 2)
    endif()
    get_filename_component(schema_abs ${schema} ABSOLUTE)
    set(gendir ${CMAKE_CURRENT_BINARY_DIR}/recgen)
    set(units --record-units ${RC_RECORD_UNITS} --index-units ${RC_INDEX_UNITS})
    # The outputs (a header per file and parameter record) come from the
    # schema: the generator lists them, and a change of the schema or of the
    # generator lists them again.
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${VX_VDXCLASS} ${schema_abs} --outdir ${gendir} ${units} --list
        OUTPUT_VARIABLE listed
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${schema}: the record classes cannot be generated")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema_abs} ${VX_VDXCLASS} ${VX_VDXDESC})
    string(REGEX MATCHALL "[^\n]+" listed "${listed}")
    list(TRANSFORM listed PREPEND ${gendir}/ OUTPUT_VARIABLE outputs)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${Python3_EXECUTABLE} ${VX_VDXCLASS} ${schema_abs} --outdir ${gendir} ${units}
        DEPENDS ${schema_abs} ${VX_VDXCLASS} ${VX_VDXDESC}
        COMMENT "Generating the record classes of ${schema}"
        VERBATIM)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC ${gendir})
endfunction()

# vx_add_appl_classes(target schema PREFIX p RULES dir
#                     [VRAC_BASE template VRAC_BASE_HEADER header])
#
# The application class of every file and parameter record of a set
# (tools/vdxdesc/vdxappl.py): each has its header p/<f_|p_><name>appl.h in
# the build tree, the empty class, or the include of the header of dir/p
# that defines the class with its rules; <CODE>APPL::CreateRecord and
# CreateVrac (p/applfactory.h) create each number's class. The hand-written
# folder comes first on the include path; the headers are generated again
# when one of its headers changes.
set(VX_VDXAPPL ${CMAKE_CURRENT_LIST_DIR}/../tools/vdxdesc/vdxappl.py)

function(vx_add_appl_classes target schema)
    cmake_parse_arguments(AC "" "PREFIX;RULES;VRAC_BASE;VRAC_BASE_HEADER" "" ${ARGN})
    get_filename_component(schema_abs ${schema} ABSOLUTE)
    set(gendir ${CMAKE_CURRENT_BINARY_DIR}/applgen)
    set(args --prefix ${AC_PREFIX} --rules ${AC_RULES})
    if(AC_VRAC_BASE)
        list(APPEND args --vrac-base ${AC_VRAC_BASE} --vrac-base-header ${AC_VRAC_BASE_HEADER})
    endif()
    file(GLOB written CONFIGURE_DEPENDS ${AC_RULES}/${AC_PREFIX}/*.h)
    execute_process(
        COMMAND ${Python3_EXECUTABLE} ${VX_VDXAPPL} ${schema_abs} --outdir ${gendir} ${args} --list
        OUTPUT_VARIABLE listed
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${schema}: the application classes cannot be generated")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${schema_abs} ${VX_VDXAPPL} ${VX_VDXCLASS}
                                                                   ${VX_VDXDESC})
    string(REGEX MATCHALL "[^\n]+" listed "${listed}")
    list(TRANSFORM listed PREPEND ${gendir}/ OUTPUT_VARIABLE outputs)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND ${Python3_EXECUTABLE} ${VX_VDXAPPL} ${schema_abs} --outdir ${gendir} ${args}
        DEPENDS ${schema_abs} ${VX_VDXAPPL} ${VX_VDXCLASS} ${VX_VDXDESC} ${written}
        COMMENT "Generating the application classes of ${schema}"
        VERBATIM)
    target_sources(${target} PRIVATE ${outputs})
    target_include_directories(${target} PUBLIC ${AC_RULES} ${gendir})
endfunction()
