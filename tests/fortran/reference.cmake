# The routine reference (docs/reference): every exported name has a page,
# each page agrees with the header and the module, the committed Markdown is
# what the generator makes now; the manual pages are well formed and found
# by man once installed; and the examples that state their output are
# compiled against the module, run and compared.
if(NOT TARGET dravport_refgen)
  return()
endif()
add_test(NAME reference.check
  COMMAND dravport_refgen --source-dir ${PROJECT_SOURCE_DIR} --check)
add_test(NAME reference.man_pages
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DMAN_DIR=${DRAVPORT_MAN_DIR}
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/reference_install
    -P ${PROJECT_SOURCE_DIR}/tests/reference_pages.cmake)

# The examples: every page has one. Those that state their output are run
# and compared; the others (they wait for a key, end the process, or print
# what depends on the machine) are compiled and linked by the test
# reference.examples_compile, against the module or the header.
set(example_dir ${CMAKE_CURRENT_BINARY_DIR}/reference_examples)
file(GLOB reference_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/reference/src/*.ref)
set(run_pages "")
set(fortran_pages "")
set(c_pages "")
foreach(ref IN LISTS reference_sources)
  file(STRINGS ${ref} heads REGEX "^(routine|example|output):|^  #include")
  set(last "")
  foreach(head IN LISTS heads)
    if(head MATCHES "^routine: *([^ ]+)")
      string(TOLOWER "${CMAKE_MATCH_1}" page)
    elseif(head MATCHES "^example:")
      list(APPEND fortran_pages ${page})
    elseif(head MATCHES "^output:")
      list(APPEND run_pages ${page})
    elseif(last MATCHES "^example:")
      list(REMOVE_ITEM fortran_pages ${page})
      list(APPEND c_pages ${page})
    endif()
    set(last "${head}")
  endforeach()
endforeach()
set(example_files "")
foreach(page IN LISTS fortran_pages)
  list(APPEND example_files ${example_dir}/${page}.f90)
endforeach()
foreach(page IN LISTS c_pages)
  list(APPEND example_files ${example_dir}/${page}.c)
endforeach()
foreach(page IN LISTS run_pages)
  list(APPEND example_files ${example_dir}/${page}.stdout)
endforeach()
if(example_files)
  add_custom_command(OUTPUT ${example_files}
    COMMAND dravport_refgen --source-dir ${PROJECT_SOURCE_DIR} --examples ${example_dir}
    DEPENDS dravport_refgen ${reference_sources}
    COMMENT "examples of the routine reference")
endif()
foreach(page IN LISTS run_pages)
  dravport_fortran_test(NAME reference_${page} SOURCE ${example_dir}/${page}.f90
    EXPECT_STDOUT ${example_dir}/${page}.stdout)
endforeach()
set(compile_only ${fortran_pages} ${c_pages})
list(REMOVE_ITEM compile_only ${run_pages})
set(compile_targets "")
foreach(page IN LISTS compile_only)
  if(page IN_LIST c_pages)
    add_executable(ref_example_${page} EXCLUDE_FROM_ALL ${example_dir}/${page}.c)
  else()
    add_executable(ref_example_${page} EXCLUDE_FROM_ALL ${example_dir}/${page}.f90)
    add_dependencies(ref_example_${page} dravport_fortran)
    target_include_directories(ref_example_${page} PRIVATE ${DRAVPORT_MODULE_DIR})
    set_target_properties(ref_example_${page} PROPERTIES LINKER_LANGUAGE Fortran)
  endif()
  target_link_libraries(ref_example_${page} PRIVATE ${DRAVPORT_FORTRAN_LIBS})
  list(APPEND compile_targets ref_example_${page})
endforeach()
if(compile_targets)
  add_custom_target(reference_examples_compile DEPENDS ${compile_targets})
  add_test(NAME reference.examples_compile
    COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target reference_examples_compile)
  set_tests_properties(reference.examples_compile PROPERTIES TIMEOUT 600)
endif()
