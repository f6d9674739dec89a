# Installs the build into a scratch prefix, then builds a Fortran program
# (with the build's own Fortran compiler, FORTRAN_COMPILER) and a C program
# against the installed modules, module library, header and library the way
# a user would (pkg-config), and runs them.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
file(GLOB libdirs ${prefix}/lib*)
list(GET libdirs 0 libdir)
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs dravport
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know dravport")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
# The standard ISHFT under "use dravport", the library's from
# dravport_intrinsics (which shifts left by the count's low five bits).
file(WRITE ${WORK_DIR}/user.f90 "program user\n  use dravport\n  character(len=8) :: a\n  call getarg(1, a)\n  print '(a,i0,a,a,a,i0,a,i0)', 'n=', iargc(), ' a=', trim(a), ' ishft=', ishft(12, -3), ' lib=', lib()\ncontains\n  integer function lib()\n    use dravport_intrinsics\n    lib = ishft(1, -1)\n  end function lib\nend program user\n")
file(WRITE ${WORK_DIR}/user.c "#include <dravport.h>\n#include <stdio.h>\nint main(void){int32_t n=1; char a[8]; GETARG(&n,a,8); printf(\"n=%d a=%.3s\\n\", IARGC(), a); return 0;}\n")
foreach(lang IN ITEMS f90 c)
  if(lang STREQUAL "f90")
    set(cc ${FORTRAN_COMPILER})
    set(want "n=1 a=abc ishft=1 lib=-2147483648\n")
  else()
    set(cc cc)
    set(want "n=1 a=abc\n")
  endif()
  execute_process(COMMAND ${cc} ${WORK_DIR}/user.${lang} ${flags} -Wl,-rpath,${libdir} -o ${WORK_DIR}/user_${lang}
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "compiling against the installed library failed (${lang}):\n${err}")
  endif()
  execute_process(COMMAND ${WORK_DIR}/user_${lang} abc OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "installed ${lang} program printed '${out}' (status ${rc})")
  endif()
endforeach()
if(NOT EXISTS ${libdir}/libdravport_fortran.a)
  message(FATAL_ERROR "the module library is not installed in ${libdir}")
endif()

# A compiler other than the one that built the library compiles the
# installed module sources into a folder of its own: the same program
# built against that module runs alike.
set(own ${WORK_DIR}/own_module)
file(MAKE_DIRECTORY ${own})
file(GLOB module_sources ${prefix}/include/dravport_arrays*.f90)
# gfortran reads the module's names with a '$' only with -fdollar-ok.
set(dollar "")
if(FORTRAN_COMPILER MATCHES "gfortran")
  set(dollar -fdollar-ok)
endif()
execute_process(COMMAND ${FORTRAN_COMPILER} -c ${dollar} -I${prefix}/include ${module_sources}
    ${prefix}/include/dravport.f90 ${prefix}/include/dravport_intrinsics.f90
  WORKING_DIRECTORY ${own} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compiling the installed module sources failed:\n${err}")
endif()
file(GLOB module_objects ${own}/*.o)
execute_process(COMMAND ${FORTRAN_COMPILER} -I${own} ${WORK_DIR}/user.f90 ${module_objects}
    -L${libdir} -ldravport -Wl,-rpath,${libdir} -o ${WORK_DIR}/user_own
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "compiling against the module built from the installed sources failed:\n${err}")
endif()
execute_process(COMMAND ${WORK_DIR}/user_own abc OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "n=1 a=abc ishft=1 lib=-2147483648\n")
  message(FATAL_ERROR "program with the module built from the installed sources printed '${out}' (status ${rc})")
endif()
