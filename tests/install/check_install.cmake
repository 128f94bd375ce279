# Installs the build into a staging folder (DESTDIR) and checks the layout an application
# needs: both programs, a valid desktop entry, the icon, valid AppStream metainfo; then runs the
# staged command-line program and checks that it keeps its data per user, not beside itself.
# Arguments: BUILD_DIR, STAGE (emptied first).
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()
unset(ENV{DESTDIR})

set(root "${STAGE}/usr")
set(entry "${root}/share/applications/org.rowshift.Rowshift.desktop")
set(metainfo "${root}/share/metainfo/org.rowshift.Rowshift.metainfo.xml")
foreach(path bin/rowshift bin/rowshift-cli share/icons/hicolor/scalable/apps/org.rowshift.Rowshift.svg
             share/rowshift/manual/manual.html share/rowshift/manual/docs/screenshots/main-window-zh.png)
  if(NOT EXISTS "${root}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} "${entry}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate rejects the entry:\n${out}")
endif()
file(READ "${entry}" text)
foreach(line "Name=Rowshift" "Name[zh_CN]=岚石通" "Exec=rowshift" "Icon=org.rowshift.Rowshift" "Categories=Office;Database;")
  string(FIND "${text}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net "${metainfo}" RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli rejects the metainfo:\n${out}")
endif()

# The staged bin folder is writable here, yet the installed program must not make it its home.
set(user "${STAGE}/user")
file(MAKE_DIRECTORY "${user}")
set(ENV{HOME} "${user}")
set(ENV{XDG_DATA_HOME} "${user}/data")
execute_process(COMMAND "${root}/bin/rowshift-cli" categories RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed rowshift-cli failed:\n${out}")
endif()
file(GLOB beside "${root}/bin/*")
list(LENGTH beside count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the installed program wrote beside itself: ${beside}")
endif()
if(NOT EXISTS "${user}/data/rowshift/Data.db")
  message(FATAL_ERROR "the installed program did not keep its data in the per-user folder")
endif()
message(STATUS "install layout, desktop entry and metainfo are valid")
