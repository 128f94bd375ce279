rowshift_test(tst_edit_rules SOURCES edit/tst_edit_rules.cpp LIBS rowshift_edit)
rowshift_test(tst_batch_edit SOURCES edit/tst_batch_edit.cpp ${EXPORT_FIXTURE} LIBS rowshift_edit rowshift_export rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_batch_edit)
