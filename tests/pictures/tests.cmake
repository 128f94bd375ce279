rowshift_test(tst_picture_fitting SOURCES pictures/tst_picture_fitting.cpp ${EXPORT_FIXTURE}
              LIBS rowshift_pictures rowshift_export Qt6::Gui Qt6::Sql)
rowshift_both_engines(tst_picture_fitting)
target_compile_definitions(tst_picture_fitting PRIVATE ROWSHIFT_CLI="$<TARGET_FILE:rowshift-cli>")
add_dependencies(tst_picture_fitting rowshift-cli)
