# Directories, listing, path splitting, renaming and deletion, end to end
# from Fortran, in a tree the program makes (and removes) in the build tree.
set(dir ${CMAKE_CURRENT_LIST_DIR})
# GETFILEINFOQQI8, which the program also calls, exists on x86_64 only.
if(NOT WIN32)
  dravport_fortran_test(NAME files SOURCE ${dir}/files.f90
    ARGS ${CMAKE_CURRENT_BINARY_DIR}/files_e2e_tree
    EXPECT_STDOUT ${dir}/files.stdout EXPECT_STDERR ${dir}/files.stderr)
endif()
