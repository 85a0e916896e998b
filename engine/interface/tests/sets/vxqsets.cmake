# Description sets and SQL texts of the description-query tests, embedded in
# the resources of vodexintf_tests. Included from the library's CMakeLists
# after the test target exists.
include(${PROJECT_SOURCE_DIR}/cmake/Descriptions.cmake)

set(VXQ_SETS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VXQ_GEN_DIR ${CMAKE_CURRENT_BINARY_DIR}/vxqsets)

# One set per description version from one template: set id 3000 + rank.
set(vxq_versions 0x20003 0x30000 0x30001 0x30002 0x30003 0x30004 0x40000 0x50000 0x60000)
set(vxq_schemas)
set(rank 0)
foreach(VERSION ${vxq_versions})
    math(EXPR SET "3000 + ${rank}")
    configure_file(${VXQ_SETS_DIR}/vxq_template.vdx.in ${VXQ_GEN_DIR}/vxq_${VERSION}.vdx @ONLY)
    list(APPEND vxq_schemas ${VXQ_GEN_DIR}/vxq_${VERSION}.vdx)
    math(EXPR rank "${rank} + 1")
endforeach()
list(APPEND vxq_schemas ${VXQ_SETS_DIR}/vxq_badformat.vdx ${VXQ_SETS_DIR}/vxq_badctid.vdx)
vx_add_description_set(vodexintf_tests ${vxq_schemas})

# SQL Server and Oracle texts: texts file and the schema of its set.
foreach(pair "vxq_60000.sqltxt;${VXQ_GEN_DIR}/vxq_0x60000.vdx" "vxq_40000.sqltxt;${VXQ_GEN_DIR}/vxq_0x40000.vdx"
             "vxq_badformat.sqltxt;${VXQ_SETS_DIR}/vxq_badformat.vdx")
    list(GET pair 0 texts)
    list(GET pair 1 schema)
    get_filename_component(stem ${texts} NAME_WE)
    set(rc ${VXQ_GEN_DIR}/${stem}.rc)
    add_custom_command(
        OUTPUT ${rc}
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/vxsqltexts.py ${schema} ${VXQ_SETS_DIR}/${texts}
                --outdir ${VXQ_GEN_DIR}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/vxsqltexts.py ${VXQ_SETS_DIR}/${texts} ${schema} ${VX_VDXDESC}
        COMMENT "SQL texts ${stem}"
        VERBATIM)
    set_source_files_properties(${rc} PROPERTIES GENERATED TRUE)
    target_sources(vodexintf_tests PRIVATE ${rc})
endforeach()

# A "SQLSTR" command text for CVXCOMMAND::SetText.
target_sources(vodexintf_tests PRIVATE ${VXQ_SETS_DIR}/sqlstr.rc)
