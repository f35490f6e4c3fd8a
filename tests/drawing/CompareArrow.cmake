execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make_arrow failed: ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${CHECKED_IN}
    RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "assets/fleche.bmp differs from what make_arrow draws")
endif()
