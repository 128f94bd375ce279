rowshift_test(tst_conversions SOURCES conversions/tst_conversions.cpp LIBS rowshift_store Qt6::Sql)
rowshift_both_engines(tst_conversions)
