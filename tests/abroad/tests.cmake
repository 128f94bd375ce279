# Product files for marketplaces abroad (Shopify, WooCommerce) and the strict RFC 4180 reader.
rowshift_test(tst_rfc4180 SOURCES abroad/tst_rfc4180.cpp LIBS rowshift_export)
rowshift_test(tst_product_files SOURCES abroad/tst_product_files.cpp export/export_fixture.h export/export_fixture.cpp
              LIBS rowshift_export rowshift_import rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_product_files)
if(ROWSHIFT_BUILD_GUI)
  rowshift_test(tst_product_file_dialog SOURCES abroad/tst_product_file_dialog.cpp dialogs/dialog_fixture.h
                dialogs/dialog_fixture.cpp app/app_fixture.h app/app_fixture.cpp
                LIBS rowshift_app Qt6::Widgets Qt6::Sql LABELS gui)
endif()
rowshift_test(tst_product_import SOURCES abroad/tst_product_import.cpp export/export_fixture.h export/export_fixture.cpp
              LIBS rowshift_export rowshift_import rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_product_import)
