# Cross-building the library as a 64-bit Windows DLL with the mingw-w64
# x86_64 tool chain (C, C++ and Fortran). Its programs run under 64-bit Wine
# (wine64), which needs no 32-bit support from the kernel.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(DRAVPORT_MINGW_TRIPLE x86_64-w64-mingw32)
set(DRAVPORT_WINE_NAMES wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
