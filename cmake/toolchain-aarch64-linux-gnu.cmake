# Cross-building the library for 64-bit ARM Linux with Debian's
# aarch64-linux-gnu tool chain (C, C++ and Fortran). ICU comes from the
# arm64 packages of Debian's multiarch (libicu-dev:arm64). Programs built
# here run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DRAVPORT_CROSS_TRIPLE aarch64-linux-gnu)

foreach(lang_tool C:gcc CXX:g++ Fortran:gfortran)
  string(REPLACE ":" ";" pair "${lang_tool}")
  list(GET pair 0 lang)
  list(GET pair 1 tool)
  find_program(DRAVPORT_${lang}_COMPILER NAMES ${DRAVPORT_CROSS_TRIPLE}-${tool} REQUIRED)
  set(CMAKE_${lang}_COMPILER ${DRAVPORT_${lang}_COMPILER})
endforeach()

# The tool chain's own folder, and the multiarch folders of the arm64
# packages (/usr/lib/aarch64-linux-gnu, /usr/include).
set(CMAKE_FIND_ROOT_PATH /usr/${DRAVPORT_CROSS_TRIPLE} /)
set(CMAKE_LIBRARY_ARCHITECTURE ${DRAVPORT_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under qemu-user. The arm64 C, C++ and Fortran run-time
# libraries of Debian's multiarch (libc6:arm64, libstdc++6:arm64,
# libgfortran5:arm64) give it the loader and the libraries at their usual
# places; only where they are missing does it look in the tool chain's
# folder (-L), under which this qemu's forked children can hang.
find_program(DRAVPORT_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(DRAVPORT_QEMU)
  if(EXISTS /lib/ld-linux-aarch64.so.1)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVPORT_QEMU})
  else()
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DRAVPORT_QEMU} -L /usr/${DRAVPORT_CROSS_TRIPLE})
  endif()
endif()
