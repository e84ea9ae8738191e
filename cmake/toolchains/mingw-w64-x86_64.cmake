# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the Windows programs with Debian's mingw-w64 (x86_64, POSIX threads, so that
# std::thread and std::mutex work), the C and C++ runtimes linked in statically so that each .exe
# runs on a bare Windows (or Wine) with no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KADORO_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KADORO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KADORO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KADORO_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KADORO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# winpthread too, which would otherwise come as a DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
