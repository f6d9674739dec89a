# Cross-building the library as a 32-bit Windows DLL with the mingw-w64 i686
# tool chain (C, C++ and Fortran). The compilers of the "posix" thread model
# are used where they exist: they give the C++ run-time its threads, mutexes
# and thread-local storage. Programs built here run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DRAVPORT_MINGW_TRIPLE i686-w64-mingw32)

foreach(lang_tool C:gcc CXX:g++ Fortran:gfortran)
  string(REPLACE ":" ";" pair "${lang_tool}")
  list(GET pair 0 lang)
  list(GET pair 1 tool)
  find_program(DRAVPORT_${lang}_COMPILER
    NAMES ${DRAVPORT_MINGW_TRIPLE}-${tool}-posix ${DRAVPORT_MINGW_TRIPLE}-${tool}
    REQUIRED)
  set(CMAKE_${lang}_COMPILER ${DRAVPORT_${lang}_COMPILER})
endforeach()
set(CMAKE_RC_COMPILER ${DRAVPORT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DRAVPORT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine.
find_program(DRAVPORT_WINE NAMES wine)
if(DRAVPORT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVPORT_WINE})
endif()
