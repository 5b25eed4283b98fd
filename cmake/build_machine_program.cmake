# tq73_build_machine_program(NAME SOURCES file... [HEADERS file...]): a program that the build runs, built for
# the build machine. In a cross build it is compiled with the build machine's own compiler, so that it runs with
# no emulator and no Wine prefix; otherwise it is an ordinary target. Sets NAME to what a custom command names
# in COMMAND and DEPENDS to run it.
function(tq73_build_machine_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;HEADERS")
    if(CMAKE_CROSSCOMPILING)
        find_program(TQ73_BUILD_MACHINE_CXX NAMES c++ g++ clang++ REQUIRED
                     DOC "The build machine's C++ compiler, for the programs the build runs")
        set(program ${CMAKE_CURRENT_BINARY_DIR}/${name})
        add_custom_command(OUTPUT ${program}
                           COMMAND ${TQ73_BUILD_MACHINE_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR} ${arg_SOURCES}
                                   -o ${program}
                           DEPENDS ${arg_SOURCES} ${arg_HEADERS}
                           COMMENT "Building ${name} for the build machine")
    else()
        add_executable(${name} ${arg_SOURCES})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        set(program ${name})
    endif()
    set(${name} ${program} PARENT_SCOPE)
endfunction()
