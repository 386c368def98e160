# Qt's headers take half of the compile time of a file that uses widgets. Every
# target that sees Qt Widgets' headers parses the common ones once, from one
# precompiled header shared by all of them (GCC accepts it across the targets'
# differing -D and -fPIE options, as long as the header list itself tests none
# of those macros: QtTest, which tests its build folder's macro, stays out).
#
# The forced header brings Qt's keyword macros (emit, signals, slots) into
# every file of those targets, Qt-free or not: the same in every build, so a
# clash shows at once. A compiler cache is told to accept precompiled headers.

option(TARNAVEL_PCH "Share one precompiled header of Qt's common headers" ON)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(TARNAVEL_PCH OFF)
endif()
if(TARNAVEL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# True in OUT when TARGET, or what it links with usage requirements, brings
# Qt Widgets' include folders.
function(_tarnavel_sees_widgets target out)
    set(queue ${target})
    set(seen "")
    set(found FALSE)
    set(first TRUE)
    while(queue AND NOT found)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^Qt6?::Widgets$")
            set(found TRUE)
            break()
        endif()
        if(NOT TARGET ${item})
            continue()
        endif()
        if(first)
            # The target itself: every library it links gives it its headers.
            get_target_property(links ${item} LINK_LIBRARIES)
            set(first FALSE)
        else()
            # A dependency passes on only its interface (LINK_ONLY entries
            # carry no headers).
            get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
        endif()
        foreach(link IN LISTS links)
            if(link AND NOT link MATCHES "^\\$<" AND NOT link MATCHES "-NOTFOUND$")
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_tarnavel_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
        _tarnavel_collect_targets(${child} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Call once, at the end of the top-level CMakeLists, after every target exists.
function(tarnavel_share_qt_pch)
    if(NOT TARNAVEL_PCH)
        return()
    endif()
    add_library(tarnavel_qt_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/qt_pch.cpp)
    target_link_libraries(tarnavel_qt_pch PRIVATE Qt6::Widgets)
    set_target_properties(tarnavel_qt_pch PROPERTIES AUTOMOC OFF)
    target_precompile_headers(tarnavel_qt_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)

    _tarnavel_collect_targets(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        if(target STREQUAL "tarnavel_qt_pch")
            continue()
        endif()
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        if(NOT sources MATCHES "\\.cpp")
            continue()
        endif()
        get_target_property(own ${target} PRECOMPILE_HEADERS)
        if(own)
            continue()
        endif()
        _tarnavel_sees_widgets(${target} widgets)
        if(widgets)
            target_precompile_headers(${target} REUSE_FROM tarnavel_qt_pch)
        endif()
    endforeach()
endfunction()
