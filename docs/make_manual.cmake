# Turns the README's sections for sellers into the local manual that 使用帮助 opens: the README
# without its sections for engineers ("## For engineers" with its subsections, "## Speed"),
# through cmark, in a page of its own with the screenshots beside it.
# Arguments: README, CMARK, OUTPUT (the .html file; docs/screenshots is copied beside it).
file(READ "${README}" text)
string(REPLACE ";" "\\;" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(kept "")
set(skipping FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^## ")
    if(line MATCHES "^## (For engineers|Speed)")
      set(skipping TRUE)
    else()
      set(skipping FALSE)
    endif()
  endif()
  if(NOT skipping)
    string(APPEND kept "${line}\n")
  endif()
endforeach()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${folder}/manual.md" "${kept}")
execute_process(COMMAND "${CMARK}" --to html "${folder}/manual.md" OUTPUT_VARIABLE body RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmark could not turn the README into HTML")
endif()
file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"zh-CN\">
<head>
<meta charset=\"utf-8\">
<title>岚石通 Rowshift</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.5; }
code, pre { background: #f4f4f4; } pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; } td, th { border: 1px solid #ccc; padding: 0.2em 0.5em; }
img { max-width: 100%; }
</style>
</head>
<body>
${body}</body>
</html>
")
get_filename_component(source "${README}" DIRECTORY)
file(COPY "${source}/docs/screenshots" DESTINATION "${folder}/docs")
