rowshift_test(tst_item_search SOURCES search/tst_item_search.cpp import/shop_file_builder.h import/shop_file_builder.cpp
              LIBS rowshift_import rowshift_edit Qt6::Sql)
rowshift_both_engines(tst_item_search)
