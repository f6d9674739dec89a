# The part of the mingw-w64 tool-chain files that both targets share; the
# tool-chain file sets DRAVPORT_MINGW_TRIPLE, CMAKE_SYSTEM_PROCESSOR and
# DRAVPORT_WINE_NAMES (the Wine loaders that run its programs, in order)
# before including it.
#
# The compilers of the "posix" thread model are used where they exist: they
# give the C++ run-time its threads, mutexes and thread-local storage.
# Programs built here run under Wine.
set(CMAKE_SYSTEM_NAME Windows)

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
find_program(DRAVPORT_WINE NAMES ${DRAVPORT_WINE_NAMES} PATHS /usr/lib/wine /usr/lib64/wine)
if(DRAVPORT_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVPORT_WINE})
endif()
