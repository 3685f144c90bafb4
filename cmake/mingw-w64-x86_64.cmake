# Cross build for 64-bit Windows with Debian's MinGW-w64 (the -posix compilers:
# std::thread needs the posix threading model). Used by the Windows presets and
# by scripts/build-qt-mingw.sh for Qt itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKORVA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKORVA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKORVA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SKORVA_MINGW_TRIPLE}-windres)

# Headers, libraries and CMake packages come from the MinGW root (and from the
# prefixes a caller appends, such as Qt's); programs run on this machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SKORVA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
