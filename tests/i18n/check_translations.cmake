# Runs lupdate over the sources into a copy of translations/rowshift_en.ts (the same options as
# scripts/update-translations) and fails when a text has no finished English translation.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(copy "${WORK_DIR}/rowshift_en.ts")
file(COPY_FILE "${SOURCE_DIR}/translations/rowshift_en.ts" "${copy}")
execute_process(COMMAND "${LUPDATE}" -silent -locations none -no-obsolete -source-language zh_CN
                        -target-language en -extensions cpp,h "${SOURCE_DIR}/src" -ts "${copy}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}): ${errors}")
endif()
file(READ "${copy}" catalog)
string(REGEX MATCHALL "<source>[^<]*</source>[ \t\r\n]*<translation type=\"unfinished\"" unfinished "${catalog}")
list(LENGTH unfinished count)
if(count GREATER 0)
  string(REGEX REPLACE "[ \t\r\n]*<translation type=\"unfinished\"" "" unfinished "${unfinished}")
  string(REPLACE ";" "\n  " listed "${unfinished}")
  message(FATAL_ERROR "${count} text(s) without an English translation (run scripts/update-translations):\n  ${listed}")
endif()
message(STATUS "every text has an English translation")
