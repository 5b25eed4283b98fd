# Builds for 64-bit Windows with Debian's MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix):
#     cmake --preset win    (CMakePresets.json: build-win/, with -DTQ73_WERROR=ON)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix flavour by name: its standard library has std::thread and friends, and the default alternative
# may point at the win32 flavour, which lacks them.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Every program carries its runtime, so that it needs no DLL beside it: -static-libstdc++ alone would still
# leave libwinpthread-1.dll to be found at start.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
