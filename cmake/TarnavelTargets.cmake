# Helpers shared by the folders' CMakeLists.

# Where the program's folder goes in an installation (see packaging/).
set(TARNAVEL_INSTALL_DIR lib/tarnavel)

# A shared library loaded by bare name at run time: no "lib" prefix, so the file
# is <name>.so in the program's folder, exactly the name the callers look for.
function(tarnavel_module target)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${target})
    install(TARGETS ${target} LIBRARY DESTINATION ${TARNAVEL_INSTALL_DIR})
endfunction()

# A test executable: headless, with its own settings and state folders, run by
# ctest.
# Usage: tarnavel_test(NAME name SOURCES a.cpp b.cpp LIBS x y [ENV K=V ...])
function(tarnavel_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.config;XDG_STATE_HOME=${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}.state;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${T_ENV}"
        TIMEOUT 300)
endfunction()
