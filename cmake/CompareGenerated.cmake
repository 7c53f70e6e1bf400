# cmake -DGENERATOR=program -DFRESH=file -DCOMMITTED=file -P CompareGenerated.cmake
# Runs the generator into FRESH and fails unless FRESH is byte for byte the committed table.
get_filename_component(dir ${FRESH} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${GENERATOR} ${FRESH} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FRESH} ${COMMITTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${COMMITTED} differs from what ${GENERATOR} writes now (${FRESH}): run the generator and commit its table")
endif()
