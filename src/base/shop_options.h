#pragma once

#include <QStringView>

#include <optional>

// The options that the core, the command line and the desktop program share, and the rules
// that tie them together. One place, so that no caller keeps its own copy of a rule.

// The item tables' layouts, numbered as the store and the settings number them.
enum FormatCode {
    FormatGeneric = 0,   // BaseData
    FormatTaobao4 = 1,   // BabyData
    FormatTaobao5 = 2,   // BabyNewData (staging)
    FormatPaipai = 3,    // PPData
    FormatYoua = 4,      // YAData
    // The product files of marketplaces abroad: no table of their own; imported into BabyData.
    FormatShopify = 5,
    FormatWooCommerce = 6,
};

// Where a shop file's pictures lie: a folder named like the file, "images" beside it, or a
// folder of the user's choice.
enum PictureFolderMode { PictureFolderSameName = 0, PictureFolderImages = 1, PictureFolderGiven = 2 };

// Which folder levels a folder import takes files from.
enum class FolderRange { All = 0, MainOnly = 1, SubOnly = 2 };

// Which rows of a category a single export writes.
enum class ExportRange { AllRows = 0, TickedRows = 1 };

// What a tick command does to the selected rows.
enum class TickMode { Tick = 0, Reverse = 1, Untick = 2 };

// The views the main window shows a category in.
enum class ViewType { Generic = 1, Taobao = 2, Paipai = 3 };

// Numbers that come from outside (settings, combo boxes, command lines, stored text) become one
// of the options here, checked once where they enter: nullopt for a number no option has.
std::optional<FormatCode> FormatCodeFromNumber(int number);
std::optional<PictureFolderMode> PictureFolderModeFromNumber(int number);
std::optional<FolderRange> FolderRangeFromNumber(int number);
std::optional<ExportRange> ExportRangeFromNumber(int number);
std::optional<TickMode> TickModeFromNumber(int number);
std::optional<ViewType> ViewTypeFromNumber(int number);

// The layout names the command line takes. An export: tb4, tb5, paipai, generic (the
// spreadsheet, written from YAData's layout), shopify, woocommerce. An import: taobao (4.x or
// 5.x, as the file shows), paipai, shopify, woocommerce. Nothing for any other word.
std::optional<FormatCode> ExportFormatFromName(QStringView name);
std::optional<FormatCode> ImportFormatFromName(QStringView name);

// The Paipai assistant looks for a file's pictures and descriptions only in the folder named
// like the file: for a Paipai export every other choice gives way to that one.
inline bool PictureFolderIsFixed(FormatCode formatCode)
{
    return formatCode == FormatPaipai;
}

inline PictureFolderMode EffectivePictureFolderMode(FormatCode formatCode, PictureFolderMode chosen)
{
    return PictureFolderIsFixed(formatCode) ? PictureFolderSameName : chosen;
}
