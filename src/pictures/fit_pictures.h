#pragma once

#include "fit_picture.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ProgressSink;

// What fitting a set of picture files did, file by file (the bytes left out).
struct PictureFitReport
{
    struct File
    {
        QString path;
        FittedPicture fitted;
        QString writeError; // the fitted picture could not replace the file
    };
    QVector<File> changed;
    QVector<File> failed; // undecodable, too large to fit, or not written
    int unchanged = 0;

    // One line per changed or failed file, naming it by its file name.
    QStringList lines() const;
};

// Fits picture files in place, several at once on worker threads (the files are an export's
// copies: the picture store keeps the originals). A file that does not decode or cannot be
// written is reported, never fatal. Cancelled between batches when the progress sink asks.
PictureFitReport FitPictureFiles(const QStringList &paths, const PictureLimits &limits,
                                 ProgressSink *progress = nullptr);
