# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64),
# the POSIX thread model: the win32 one of GCC 12 has no std::mutex, which
# GoogleTest needs. libgcc, libstdc++ and winpthreads are linked statically,
# so the executables run under Wine or on Windows without DLLs copied beside
# them.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(D9_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${D9_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${D9_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${D9_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw-w64 sysroot and from the prefixes
# given in CMAKE_PREFIX_PATH (libpng built by scripts/build-windows.sh);
# programs (flex, bison) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${D9_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
