rowshift_test(tst_checks SOURCES checks/tst_checks.cpp ${EXPORT_FIXTURE}
              LIBS rowshift_checks rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_checks)
target_compile_definitions(tst_checks PRIVATE ROWSHIFT_CLI="$<TARGET_FILE:rowshift-cli>")
add_dependencies(tst_checks rowshift-cli)
rowshift_test(tst_check_fixes SOURCES checks/tst_check_fixes.cpp ${EXPORT_FIXTURE}
              LIBS rowshift_checks rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_check_fixes)
target_compile_definitions(tst_check_fixes PRIVATE ROWSHIFT_CLI="$<TARGET_FILE:rowshift-cli>")
add_dependencies(tst_check_fixes rowshift-cli)
