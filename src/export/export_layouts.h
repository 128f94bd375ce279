#pragma once

#include "store/item_tables.h"

#include <QString>
#include <QStringList>

// What the writer puts into a shop file, layout by layout: the columns in file order
// and the header lines in front of the first record.

// The export dialog's format list: items 0..5 are format codes 1..6, anything else 0.
FormatCode FormatFromIndex(int index);

// The export's "通用格式": the generic rows as a spreadsheet file (UTF-8 with a byte-order mark,
// comma-separated, a header line of column names) that Excel and WPS open as it is.
inline constexpr FormatCode FormatSpreadsheet = FormatYoua;
bool IsSpreadsheetFormat(FormatCode formatCode);
// The product files of marketplaces abroad (FormatShopify, FormatWooCommerce): written from the
// generic rows.
bool IsProductFileFormat(FormatCode formatCode);
// The table a format's rows are written from: the generic table for the spreadsheet.
const TableDef &ExportSourceTable(FormatCode formatCode);

// The columns the writer selects, in file order. Format 1: 46 Taobao 4.x columns;
// format 2: 41 Taobao 5.x columns; 3: the 42 Paipai columns; the spreadsheet: every generic
// column but the keys and the tick. Empty for 0.
QStringList FormatSelectList(FormatCode formatCode);

// Line 2 of a Taobao 5.x file: the English names over the 41 columns.
QStringList Taobao5EnglishNames();

// The header text that opens a new file, line ends included: for format 2
// "version 1.00" LF, the English names LF; then the column names ended by CR LF
// (comma-separated in the spreadsheet).
// Extra columns follow the layout's own: on line 2 of a 5.x file by their names, on the
// column-name line by their labels (4.x: names).
class ExtraColumns;
QString ExportHeaderText(FormatCode formatCode, const QStringList &columns, const ExtraColumns *extras = nullptr);
