# Runs the source scanner on DIR/SOURCE and compares what it prints with
# DIR/<source's name>.expected; the scanner must exit with 1 (calls not
# covered by "use dravport" were found).
get_filename_component(stem ${SOURCE} NAME_WE)
execute_process(COMMAND sh ${SCANNER} --compiler ${COMPILER} ${SOURCE}
  WORKING_DIRECTORY ${DIR} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${DIR}/${stem}.expected expected)
if(NOT rc EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "scanner status ${rc}\n--- printed ---\n${out}${err}--- expected ---\n${expected}")
endif()
