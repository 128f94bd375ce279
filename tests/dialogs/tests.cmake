# GUI tests of the import, export and database dialogs; they run offscreen.
set(DIALOG_FIXTURE dialogs/dialog_fixture.h dialogs/dialog_fixture.cpp app/app_fixture.h app/app_fixture.cpp)
rowshift_test(tst_import_dialog SOURCES dialogs/tst_import_dialog.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_export_dialog SOURCES dialogs/tst_export_dialog.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_database_dialog SOURCES dialogs/tst_database_dialog.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_both_engines(tst_database_dialog)
rowshift_test(tst_batch_edit_dialog SOURCES dialogs/tst_batch_edit_dialog.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_check_table SOURCES dialogs/tst_check_table.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_check_fix_buttons SOURCES dialogs/tst_check_fix_buttons.cpp ${DIALOG_FIXTURE}
              LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_both_engines(tst_check_fix_buttons)
