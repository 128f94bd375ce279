#pragma once

#include "base/shop_options.h"
#include "pictures/picture_limits.h"

#include <QStringList>

class ProgressSink;
struct ExportShortfall;

// What the marketplace of an export format takes of a picture; empty for the spreadsheet.
PictureLimits ExportPictureLimits(FormatCode formatCode);

// Fits the pictures an export wrote (its copies: the picture store keeps the originals) to the
// format's marketplace, and notes in the shortfall what it changed and what it could not.
// Paths that hold no file (pictures the store lacked) are left out.
void FitExportedPictures(const QStringList &paths, FormatCode formatCode, ProgressSink *progress, ExportShortfall &shortfall);
