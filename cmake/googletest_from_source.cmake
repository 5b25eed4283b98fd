# GoogleTest built for the target from Debian's sources (package googletest): the installed libraries are
# built for Linux. Only what a test links is built, and nothing of it is installed; the targets have the names
# find_package(GTest) gives.
set(TQ73_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
if(NOT EXISTS ${TQ73_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${TQ73_GOOGLETEST_SOURCE_DIR}: install the googletest package "
                        "or set TQ73_GOOGLETEST_SOURCE_DIR")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${TQ73_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
