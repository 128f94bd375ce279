rowshift_test(tst_gb18030 SOURCES base/tst_gb18030.cpp LIBS rowshift_base)
rowshift_test(tst_file_io SOURCES base/tst_file_io.cpp LIBS rowshift_base)
