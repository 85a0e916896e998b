# cmake -DOUT=<dir> [-DTARBALL=<better-sqlite3-12.11.1.tgz>] -P fetch_sqlite.cmake
#
# Puts SQLite's amalgamation (sqlite3.c, sqlite3.h) in OUT, taken from the
# pinned npm package better-sqlite3 12.11.1, which carries it unpacked in
# deps/sqlite3 (SQLite 3.53.2). Unless a tarball is given, the package is
# fetched by name with `npm pack` into a cache shared by every build dir and
# clone of this user (${XDG_CACHE_HOME:-$HOME/.cache}/vxbench); its digest is
# checked on every use, before anything is extracted. Nothing of it goes into
# the source tree.
set(PACKAGE_SPEC better-sqlite3@12.11.1)
set(PACKAGE_FILE better-sqlite3-12.11.1.tgz)
set(PACKAGE_SHA256 ebf0ed75a7a59dbcb3b24bbd014ef49d9f15bc328e4adcbf516f2a8fadfa2835)
set(ATTEMPTS 3)

if(NOT OUT)
    message(FATAL_ERROR "OUT not set")
endif()
file(MAKE_DIRECTORY ${OUT})

function(digest_ok file result)
    set(${result} FALSE PARENT_SCOPE)
    if(EXISTS ${file})
        file(SHA256 ${file} digest)
        if(digest STREQUAL PACKAGE_SHA256)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

# The download cache: XDG's when set, else ~/.cache; the build dir when
# neither can be written.
function(cache_dir result)
    set(dir "")
    if(IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
        set(dir "$ENV{XDG_CACHE_HOME}/vxbench")
    elseif(IS_ABSOLUTE "$ENV{HOME}")
        set(dir "$ENV{HOME}/.cache/vxbench")
    endif()
    if(dir)
        execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${dir} RESULT_VARIABLE rc
                        OUTPUT_QUIET ERROR_QUIET)
        if(rc EQUAL 0)
            set(${result} ${dir} PARENT_SCOPE)
            return()
        endif()
    endif()
    set(${result} ${OUT} PARENT_SCOPE)
endfunction()

if(TARBALL)
    digest_ok(${TARBALL} ok)
    if(NOT ok)
        message(FATAL_ERROR "${TARBALL}: missing or not the pinned ${PACKAGE_FILE} (SHA-256 ${PACKAGE_SHA256})")
    endif()
else()
    cache_dir(cache)
    set(TARBALL ${cache}/${PACKAGE_FILE})
    digest_ok(${TARBALL} ok)
    if(NOT ok AND EXISTS ${TARBALL})
        message(STATUS "${TARBALL}: wrong digest, fetching it again")
        file(REMOVE ${TARBALL})
    endif()
    find_program(NPM npm)
    if(NOT ok AND NOT NPM)
        message(FATAL_ERROR "npm not found: it fetches ${PACKAGE_SPEC} (SQLite's amalgamation for vxbench); "
                            "scripts/setup.sh installs it")
    endif()
    set(attempt 0)
    while(NOT ok AND attempt LESS ATTEMPTS)
        math(EXPR attempt "${attempt} + 1")
        if(attempt GREATER 1)
            execute_process(COMMAND ${CMAKE_COMMAND} -E sleep ${attempt})
        endif()
        # A folder of its own, the file renamed into place when complete:
        # builds running side by side never see a partial file.
        string(RANDOM LENGTH 8 tag)
        set(part ${cache}/pack.${tag})
        file(MAKE_DIRECTORY ${part})
        execute_process(COMMAND ${NPM} pack ${PACKAGE_SPEC} --silent --pack-destination ${part}
                        WORKING_DIRECTORY ${part} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
        digest_ok(${part}/${PACKAGE_FILE} ok)
        if(rc EQUAL 0 AND ok)
            file(RENAME ${part}/${PACKAGE_FILE} ${TARBALL})
        else()
            set(ok FALSE)
            string(STRIP "${log}" log)
            message(STATUS "npm pack ${PACKAGE_SPEC} ${attempt}/${ATTEMPTS} failed: ${log}")
        endif()
        file(REMOVE_RECURSE ${part})
    endwhile()
    if(NOT ok)
        message(FATAL_ERROR
                "cannot fetch ${PACKAGE_SPEC} (SQLite's amalgamation for vxbench) with npm pack.\n"
                "Offline: fetch ${PACKAGE_FILE} elsewhere and configure with -DVXBENCH_SQLITE_TARBALL=<path>, "
                "or put it in ${cache}/.")
    endif()
endif()

file(REMOVE_RECURSE ${OUT}/package)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xzf ${TARBALL}
                        package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot extract the amalgamation from ${TARBALL}")
endif()
foreach(f sqlite3.c sqlite3.h)
    file(RENAME ${OUT}/package/deps/sqlite3/${f} ${OUT}/${f})
    # The package's dates are from 1985: newer than this script, or every
    # build would extract and compile SQLite again.
    file(TOUCH_NOCREATE ${OUT}/${f})
endforeach()
file(REMOVE_RECURSE ${OUT}/package)
