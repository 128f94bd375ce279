# Fails when BINARY names Qt Widgets among the libraries it needs. Qt Gui is allowed: the export
# fits pictures with QImage and its plugins, which draw nothing on a screen.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}")
endif()
if(NOT dynamic MATCHES "libQt6Core")
  message(FATAL_ERROR "${BINARY} does not link Qt Core: the check reads the wrong file")
endif()
if(dynamic MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${BINARY} links Qt Widgets:\n${dynamic}")
endif()
message(STATUS "${BINARY} does not link Qt Widgets")
