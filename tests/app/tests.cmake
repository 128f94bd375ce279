# GUI tests of the desktop program; they run offscreen.
set(APP_FIXTURE app/app_fixture.h app/app_fixture.cpp)
rowshift_test(tst_category_tree SOURCES app/tst_category_tree.cpp ${APP_FIXTURE} LIBS rowshift_app Qt6::Widgets LABELS gui)
rowshift_test(tst_item_grid SOURCES app/tst_item_grid.cpp ${APP_FIXTURE} LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_main_window SOURCES app/tst_main_window.cpp ${APP_FIXTURE} LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_examples_window SOURCES app/tst_examples_window.cpp ${APP_FIXTURE}
              LIBS rowshift_app rowshift_import Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_models SOURCES app/tst_models.cpp ${APP_FIXTURE} LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_both_engines(tst_models tst_examples_window)
rowshift_test(tst_jobs SOURCES app/tst_jobs.cpp ${APP_FIXTURE} LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_test(tst_picture_strip SOURCES app/tst_picture_strip.cpp LIBS rowshift_app Qt6::Widgets LABELS gui)
rowshift_test(tst_variant_pane SOURCES app/tst_variant_pane.cpp ${APP_FIXTURE}
              LIBS rowshift_app rowshift_import Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_both_engines(tst_variant_pane)
rowshift_test(tst_item_editor SOURCES app/tst_item_editor.cpp ${APP_FIXTURE}
              LIBS rowshift_app rowshift_import Qt6::Widgets Qt6::Sql LABELS gui)
rowshift_both_engines(tst_item_editor)
