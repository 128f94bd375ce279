rowshift_test(tst_item_search SOURCES search/tst_item_search.cpp import/shop_file_builder.h import/shop_file_builder.cpp
              LIBS rowshift_import rowshift_edit Qt6::Sql)
rowshift_both_engines(tst_item_search)
if(ROWSHIFT_BUILD_GUI)
  rowshift_test(tst_search_bar SOURCES search/tst_search_bar.cpp LIBS rowshift_app rowshift_import Qt6::Widgets Qt6::Sql
                LABELS gui)
  rowshift_both_engines(tst_search_bar)
endif()
