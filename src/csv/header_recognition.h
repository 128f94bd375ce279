#pragma once

#include "base/shop_options.h"

#include <QString>
#include <QStringList>
#include <QVector>

// How the fields of a shop file's records map to the columns of its layout, as its header shows.
// Columns are matched by header name: the Chinese names of line 1 (Taobao 4.x, Paipai) or the
// English names of line 2 (Taobao 5.x, or its Chinese line 3 when line 2 is unusable), older
// writers' names for the same columns included. A header whose names mostly fail to match (a
// damaged one) is taken by position instead, but only when it has as many columns as a known
// variant of its layout; otherwise it is refused.
// Header names are separated by TAB, or by commas in a header line without a TAB (spreadsheets'
// CSV, and writers that join the header with commas and the records with TABs).
struct HeaderPlan
{
    FormatCode formatCode = FormatGeneric;
    int columnCount = 0;            // fields a complete record has (Paipai: up to and including 版本)
    QVector<int> columnOfPosition;  // layout column of each header position; -1: the layout lacks it
    int extraBase = 0;              // layout column of the first field past columnCount
    int cutColumn = -1;             // Paipai: the 版本 column, after which a record's text is ignored
    bool byName = false;
    QChar separator = u'\t';       // between the header's names; records may still use TAB (see CsvReader)
    QStringList names;              // by name: the header name of each position, as read
    QStringList labels;             // 5.x: line 3's name of each position, when line 3 is readable

    int layoutColumnOf(int position) const
    {
        return position < columnCount ? columnOfPosition[position] : extraBase + (position - columnCount);
    }
};

// Unrecognised: the layout's name column is there, but the other names mostly are not, and the
// number of columns is no known variant's.
enum class HeaderVerdict { Accepted, NotTaobao, NotPaipai, Unrecognised };

struct HeaderRecognition
{
    HeaderVerdict verdict = HeaderVerdict::Accepted;
    HeaderPlan plan;
    int headerLines = 1;     // lines the header takes at the start of the file
    QString firstUnknownName; // the first header name the layout lacks, for messages
};

// Header lines that recognition needs for a file whose first line is line1: 3 for Taobao 5.x, else 1.
int HeaderLinesNeeded(FormatCode requestedFormat, const QString &line1);

// requestedFormat: 1 or 2 (Taobao), 3 (Paipai), 4 (Youa: Paipai's container, no name test).
// lines: the file's first lines, as many as HeaderLinesNeeded asks for (missing ones are empty).
HeaderRecognition RecognizeHeader(FormatCode requestedFormat, const QStringList &lines);
