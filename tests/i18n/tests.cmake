# The interface language: choosing it, loading the catalogs, and the English catalog itself.
rowshift_test(tst_translations SOURCES i18n/tst_translations.cpp LIBS rowshift_i18n)
target_compile_definitions(tst_translations PRIVATE ROWSHIFT_TS="${CMAKE_SOURCE_DIR}/translations/rowshift_en.ts")

if(ROWSHIFT_BUILD_GUI)
  rowshift_test(tst_english_window SOURCES i18n/tst_english_window.cpp
                dialogs/dialog_fixture.h dialogs/dialog_fixture.cpp app/app_fixture.h app/app_fixture.cpp
                LIBS rowshift_app Qt6::Widgets Qt6::Sql)
endif()

# The catalog matches the sources: lupdate run over them into a copy finds no text without a
# translation. When this fails, run scripts/update-translations and translate what it lists.
add_test(NAME translations_match_sources
         COMMAND ${CMAKE_COMMAND} -DLUPDATE=$<TARGET_FILE:Qt6::lupdate> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/translations_check
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/i18n/check_translations.cmake)
