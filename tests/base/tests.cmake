rowshift_test(tst_ansi_text SOURCES base/tst_ansi_text.cpp LIBS rowshift_base)
rowshift_test(tst_file_io SOURCES base/tst_file_io.cpp LIBS rowshift_base)
rowshift_test(tst_shop_options SOURCES base/tst_shop_options.cpp LIBS rowshift_base)
