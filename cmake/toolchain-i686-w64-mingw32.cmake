# Cross-building the library as a 32-bit Windows DLL with the mingw-w64 i686
# tool chain (C, C++ and Fortran).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DRAVPORT_MINGW_TRIPLE i686-w64-mingw32)
set(DRAVPORT_WINE_NAMES wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
