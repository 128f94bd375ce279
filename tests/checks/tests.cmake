rowshift_test(tst_checks SOURCES checks/tst_checks.cpp ${EXPORT_FIXTURE}
              LIBS rowshift_checks rowshift_test_store Qt6::Sql)
rowshift_both_engines(tst_checks)
target_compile_definitions(tst_checks PRIVATE ROWSHIFT_CLI="$<TARGET_FILE:rowshift-cli>")
add_dependencies(tst_checks rowshift-cli)
