# nlohmann-json, {fmt} and CLI11, for the engine (jobs/) and the command line (cli/). Their headers are the
# host's for a build for Windows too: each package would put the host's whole include folder before the cross
# compiler's, so such a build sees their own folders alone. CLI11 is header-only: TQ73_CLI11_INCLUDE is its folder.
# {fmt}'s compiled code is built here (fmt_library.cpp) into tq73_fmt, a static library, for every build: the
# Windows build has no {fmt} library of its own to link, and on Linux libfmt.so was one more library for tq73ctl to
# load and bind at each start.
if(CMAKE_CROSSCOMPILING)
    set(isolated_include ${CMAKE_BINARY_DIR}/isolated_include)
    file(MAKE_DIRECTORY ${isolated_include})
    find_path(TQ73_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(CREATE_LINK ${TQ73_NLOHMANN_JSON_INCLUDE}/nlohmann ${isolated_include}/nlohmann SYMBOLIC)
    find_path(TQ73_FMT_INCLUDE fmt/format-inl.h NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(CREATE_LINK ${TQ73_FMT_INCLUDE}/fmt ${isolated_include}/fmt SYMBOLIC)
    find_path(TQ73_CLI11_INCLUDE CLI/CLI.hpp NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(CREATE_LINK ${TQ73_CLI11_INCLUDE}/CLI ${isolated_include}/CLI SYMBOLIC)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${isolated_include})
    set(fmt_include ${isolated_include})
else()
    find_package(nlohmann_json 3 REQUIRED GLOBAL)
    # For its version and its headers; its fmt::fmt (libfmt.so) is not linked.
    find_package(fmt 9 REQUIRED)
    get_target_property(fmt_include fmt::fmt INTERFACE_INCLUDE_DIRECTORIES)
    find_path(TQ73_CLI11_INCLUDE CLI/CLI.hpp REQUIRED)
endif()
add_library(tq73_fmt STATIC ${CMAKE_CURRENT_LIST_DIR}/fmt_library.cpp)
target_include_directories(tq73_fmt SYSTEM PUBLIC ${fmt_include})
