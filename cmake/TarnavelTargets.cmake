# Helpers shared by the folders' CMakeLists.

# Where the program's folder goes in an installation (see packaging/).
set(TARNAVEL_INSTALL_DIR lib/tarnavel)

# An optional part of the build (the tests, the benchmarks) that needs a
# library: OPTION is a cache switch. Unset, or still as this function last set
# it, it follows FOUND (the package's <Package>_FOUND variable), with a
# message when the part is left out; set otherwise by the user, it holds, and
# ON without the library stops the configure.
# Usage: tarnavel_optional_part(OPTION FOUND "library (package)" "what it builds")
function(tarnavel_optional_part option found library what)
    set(automatic _TARNAVEL_AUTOMATIC_${option})
    if(NOT DEFINED ${option} OR (DEFINED ${automatic} AND "${${option}}" STREQUAL "${${automatic}}"))
        if(${found})
            set(value ON)
        else()
            set(value OFF)
            message(STATUS "${library} not found: ${what} are left out (scripts/deps.sh test installs it)")
        endif()
        set(${option} ${value} CACHE BOOL "Build ${what}" FORCE)
        set(${automatic} ${value} CACHE INTERNAL "")
    else()
        unset(${automatic} CACHE)
        if(${option} AND NOT ${found})
            message(FATAL_ERROR "${option} is on, but ${library} was not found (scripts/deps.sh test installs it)")
        endif()
    endif()
endfunction()

# A shared library loaded by bare name at run time: no "lib" prefix, so the file
# is <name>.so in the program's folder, exactly the name the callers look for.
function(tarnavel_module target)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${target})
    install(TARGETS ${target} LIBRARY DESTINATION ${TARNAVEL_INSTALL_DIR})
endfunction()

# --- Tests -------------------------------------------------------------------
#
# Every test runs on its own through tests/support/runtest.sh: from a fresh
# program folder that holds the test program and only what it asks for, with
# fresh settings, state, data, runtime and temporary folders, in a fresh
# working folder, all wiped after the run. A test that skips ends "Not Run"
# with its reason; under TARNAVEL_TEST_REQUIRE_ALL=1 (scripts/test.sh sets it)
# a skip fails.
#
# Labels: a test that starts LibreOffice carries the label "office"; every
# test without it and without a timeout above the default also gets "fast"
# (`ctest -L fast`).
get_filename_component(TARNAVEL_TEST_RUNNER ${CMAKE_CURRENT_LIST_DIR}/../tests/support/runtest.sh ABSOLUTE)
set(TARNAVEL_TEST_RUNS ${CMAKE_BINARY_DIR}/testruns)
set(TARNAVEL_TEST_TIMEOUT 300)

# A test executable, headless, run by ctest as described above.
# Usage: tarnavel_test(NAME name SOURCES a.cpp b.cpp LIBS x y [ENV K=V ...]
#                      [BESIDE item ...])
# The program folder holds the test program and
# - the libraries and programs of the program's folder (build/bin) the test
#   depends on: add_dependencies(name phonostat cfgvault) puts phonostat.so
#   and cfgvault.so beside it (add_dependencies(name tarnavel) the program),
#   and nothing else of build/bin is there;
# - each BESIDE item: a target (its file under its own name), TARGET:NAME (the
#   target's file under NAME), or the absolute path of a file or folder, with
#   :NAME to rename it.
# A Qt Test program (LIBS has Qt6::Test) gets the suite's test main
# (tests/support/qtestmain.h): TARNAVEL_TEST_MAIN or TARNAVEL_TEST_GUILESS_MAIN,
# which fail a test on a Qt warning or an unexpected message box and draw with
# the tests' own font. A source that still says QTEST_MAIN gets it too.
# More ctest runs of the same program (other arguments) are plain
# add_test(NAME other COMMAND name ARGS...): they run on their own as well.
function(tarnavel_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV;BESIDE" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    if("Qt6::Test" IN_LIST T_LIBS)
        _tarnavel_qtest_main(${T_NAME} ${T_SOURCES})
    endif()
    set_property(TARGET ${T_NAME} PROPERTY TARNAVEL_BESIDE ${T_BESIDE})
    set_property(GLOBAL APPEND PROPERTY TARNAVEL_TESTS ${T_NAME})
    # ctest runs the program through the runner: a target's emulator prefixes
    # every add_test() that names the target (with the policies of CMake 3.25,
    # cross-compiling or not).
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR
        bash ${TARNAVEL_TEST_RUNNER} --name ${T_NAME} --runs ${TARNAVEL_TEST_RUNS}
        --default-dir ${CMAKE_CURRENT_BINARY_DIR}
        --files ${TARNAVEL_TEST_RUNS}/manifests/${T_NAME}.txt --program --)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${T_ENV}"
        TIMEOUT ${TARNAVEL_TEST_TIMEOUT})
    _tarnavel_finish_tests_later()
endfunction()

# A test that runs a command (a script) on its own, as tarnavel_test does,
# with fresh private and working folders but no program folder.
# Usage: tarnavel_command_test(NAME name COMMAND command args... [ENV K=V ...])
function(tarnavel_command_test)
    cmake_parse_arguments(T "" "NAME" "COMMAND;ENV" ${ARGN})
    add_test(NAME ${T_NAME}
        COMMAND bash ${TARNAVEL_TEST_RUNNER} --name ${T_NAME} --runs ${TARNAVEL_TEST_RUNS}
            --default-dir ${CMAKE_CURRENT_BINARY_DIR} -- ${T_COMMAND})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${T_ENV}"
        TIMEOUT ${TARNAVEL_TEST_TIMEOUT})
    _tarnavel_finish_tests_later()
endfunction()

# The suite's Qt Test main for TARGET. A source written with Qt's own
# QTEST_MAIN is compiled with a header that makes that macro the suite's.
function(_tarnavel_qtest_main target)
    target_link_libraries(${target} PRIVATE tarnavel_qtest)
    foreach(source IN LISTS ARGN)
        get_filename_component(path ${source} ABSOLUTE)
        if(path MATCHES "\\.cpp$" AND EXISTS ${path})
            file(READ ${path} text)
            if(text MATCHES "QTEST_(GUILESS_)?MAIN\\(")
                set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
                    SKIP_PRECOMPILE_HEADERS ON
                    COMPILE_OPTIONS "-include;${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/qtestmain_compat.h")
            endif()
        endif()
    endforeach()
endfunction()

# Once per folder of tests: at the folder's end, its tests skip with status 77
# and get the label "fast" where it fits; at the project's end, the program
# folders' manifests are written.
function(_tarnavel_finish_tests_later)
    get_property(scheduled DIRECTORY PROPERTY TARNAVEL_TESTS_SCHEDULED)
    if(NOT scheduled)
        set_property(DIRECTORY PROPERTY TARNAVEL_TESTS_SCHEDULED TRUE)
        cmake_language(DEFER CALL _tarnavel_finish_folder_tests)
    endif()
    get_property(scheduled GLOBAL PROPERTY TARNAVEL_MANIFESTS_SCHEDULED)
    if(NOT scheduled)
        set_property(GLOBAL PROPERTY TARNAVEL_MANIFESTS_SCHEDULED TRUE)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _tarnavel_write_test_manifests)
    endif()
endfunction()

function(_tarnavel_finish_folder_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        get_test_property(${test} LABELS labels)
        get_test_property(${test} TIMEOUT timeout)
        if(NOT labels)
            set(labels "")
        endif()
        if(NOT "office" IN_LIST labels AND (NOT timeout OR timeout LESS_EQUAL TARNAVEL_TEST_TIMEOUT))
            list(APPEND labels fast)
        endif()
        set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${labels}")
    endforeach()
endfunction()

function(_tarnavel_write_test_manifests)
    get_property(tests GLOBAL PROPERTY TARNAVEL_TESTS)
    foreach(test IN LISTS tests)
        set(lines "")
        get_property(dependencies TARGET ${test} PROPERTY MANUALLY_ADDED_DEPENDENCIES)
        foreach(dependency IN LISTS dependencies)
            if(NOT TARGET ${dependency})
                continue()
            endif()
            get_target_property(type ${dependency} TYPE)
            if(type STREQUAL "EXECUTABLE")
                get_target_property(folder ${dependency} RUNTIME_OUTPUT_DIRECTORY)
            else()
                get_target_property(folder ${dependency} LIBRARY_OUTPUT_DIRECTORY)
            endif()
            if(type MATCHES "^(MODULE_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" AND folder STREQUAL TARNAVEL_OUTPUT_DIR)
                string(APPEND lines "$<TARGET_FILE:${dependency}>\t$<TARGET_FILE_NAME:${dependency}>\n")
            endif()
        endforeach()
        get_property(beside TARGET ${test} PROPERTY TARNAVEL_BESIDE)
        foreach(item IN LISTS beside)
            if(item MATCHES "^(.+):([^:/]+)$")
                set(source ${CMAKE_MATCH_1})
                set(name ${CMAKE_MATCH_2})
            else()
                set(source ${item})
                set(name "")
            endif()
            if(TARGET ${source})
                if(NOT name)
                    set(name "$<TARGET_FILE_NAME:${source}>")
                endif()
                string(APPEND lines "$<TARGET_FILE:${source}>\t${name}\n")
                add_dependencies(${test} ${source})
            elseif(IS_ABSOLUTE ${source})
                if(NOT name)
                    get_filename_component(name ${source} NAME)
                endif()
                string(APPEND lines "${source}\t${name}\n")
            else()
                message(FATAL_ERROR "${test}: BESIDE ${item} is neither a target nor an absolute path")
            endif()
        endforeach()
        file(GENERATE OUTPUT ${TARNAVEL_TEST_RUNS}/manifests/${test}.txt CONTENT "${lines}")
    endforeach()
endfunction()
