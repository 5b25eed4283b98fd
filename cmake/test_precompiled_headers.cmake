# tq73_precompile_test_headers(DIR): every target under DIR that links GoogleTest takes its headers precompiled
# once for the whole build instead of parsing them again in each file (about 3 s a file); those that link Qt
# Widgets take a second one with Qt's widgets too. The compiler warns of a precompiled header that the flags of a
# target do not fit (-Winvalid-pch, an error with TQ73_WERROR) rather than slowing it down unseen. The sanitizer
# build turns them off (CMAKE_DISABLE_PRECOMPILE_HEADERS), so that each file compiles with what it includes itself.

# Whether `target` links `pattern` (a regular expression on library names), directly or through the project's
# own libraries.
function(tq73_links target pattern result)
    set(seen "")
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current MATCHES "${pattern}")
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
        if(TARGET ${current})
            get_target_property(imported ${current} IMPORTED)
            if(NOT imported)
                get_target_property(libraries ${current} LINK_LIBRARIES)
                get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
                foreach(library IN LISTS libraries interface)
                    # $<LINK_ONLY:name>, as CMake records a static library's private dependencies
                    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
                    if(library AND NOT library MATCHES "-NOTFOUND$")
                        list(APPEND queue ${library})
                    endif()
                endforeach()
            endif()
        endif()
    endwhile()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

function(tq73_targets_under dir result)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tq73_targets_under(${subdirectory} more)
        list(APPEND targets ${more})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

# A target that only precompiles `headers` with the usage requirements of `libraries`, for others to reuse.
function(tq73_precompiled_headers name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;HEADERS")
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

function(tq73_precompile_test_headers dir)
    # GoogleTest Mock comes with GoogleTest on Linux; the Windows build compiles GoogleTest alone.
    set(libraries GTest::gtest)
    set(headers <gtest/gtest.h>)
    if(TARGET GTest::gmock)
        list(APPEND libraries GTest::gmock)
        list(APPEND headers <gmock/gmock.h>)
    endif()
    list(APPEND headers <string> <string_view> <vector> <map> <optional> <functional> <memory> <chrono> <filesystem>
         <thread>)

    set(made "")
    tq73_targets_under(${dir} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY)$")
            continue()
        endif()
        tq73_links(${target} "^GTest::" uses_gtest)
        if(NOT uses_gtest)
            continue()
        endif()
        tq73_links(${target} "^Qt6::Widgets$" uses_qt)
        if(uses_qt)
            set(pch tq73_precompiled_qt_tests)
            if(NOT pch IN_LIST made)
                find_package(Qt6 REQUIRED COMPONENTS Widgets)
                # Without QTest: Qt6::Test defines the test's own folders, which differ from target to target.
                tq73_precompiled_headers(${pch} LIBRARIES ${libraries} Qt6::Widgets
                                         HEADERS ${headers} <QApplication> <QComboBox> <QLabel> <QLineEdit>
                                                 <QPushButton> <QRadioButton> <QString>)
            endif()
        else()
            set(pch tq73_precompiled_tests)
            if(NOT pch IN_LIST made)
                tq73_precompiled_headers(${pch} LIBRARIES ${libraries} HEADERS ${headers})
            endif()
        endif()
        list(APPEND made ${pch})
        target_precompile_headers(${target} REUSE_FROM ${pch})
    endforeach()
endfunction()
