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

# The examples: the pages that carry an "output:" field.
set(example_dir ${CMAKE_CURRENT_BINARY_DIR}/reference_examples)
file(GLOB reference_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/reference/src/*.ref)
set(example_pages "")
foreach(ref IN LISTS reference_sources)
  file(STRINGS ${ref} heads REGEX "^(routine|output):")
  foreach(head IN LISTS heads)
    if(head MATCHES "^routine: *([^ ]+)")
      string(TOLOWER "${CMAKE_MATCH_1}" page)
    else()
      list(APPEND example_pages ${page})
    endif()
  endforeach()
endforeach()
set(example_files "")
foreach(page IN LISTS example_pages)
  list(APPEND example_files ${example_dir}/${page}.f90 ${example_dir}/${page}.stdout)
endforeach()
if(example_pages)
  add_custom_command(OUTPUT ${example_files}
    COMMAND dravport_refgen --source-dir ${PROJECT_SOURCE_DIR} --examples ${example_dir}
    DEPENDS dravport_refgen ${reference_sources}
    COMMENT "examples of the routine reference")
endif()
foreach(page IN LISTS example_pages)
  dravport_fortran_test(NAME reference_${page} SOURCE ${example_dir}/${page}.f90
    EXPECT_STDOUT ${example_dir}/${page}.stdout)
endforeach()
