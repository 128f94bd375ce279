#pragma once

#include "base/shop_options.h"
#include "extra_columns.h"

#include "base/copy_queue.h"
#include "base/media_store.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

// Builds the line of one exported row: every column's field in file order, TAB-separated
// (comma-separated in the spreadsheet) and ended by CR LF, copying the pictures and description files the row names. The copies
// run in the background while later rows are written; finishCopies() waits for them.
class RowWriter
{
public:
    struct Settings
    {
        FormatCode format = FormatGeneric;
        bool exportPictures = false; // with a destination folder
        QString pictureDir;
        QString descriptionDir;      // Paipai description files: the picture folder or the CSV's own folder
        std::shared_ptr<const MediaStore> media; // the catalog's pictures and the descriptions rows name
    };

    explicit RowWriter(const Settings &settings);

    // The columns in file order and the select list of those the table has.
    const QStringList &fileColumns() const { return m_fileColumns; }
    QString selectList() const;

    // One row as the query selected it, with its Taobao description once read.
    struct Row
    {
        QVector<QVariant> values;
        bool descriptionRead = false;
        bool descriptionFailed = false;
        bool descriptionMissing = false; // the row names a description file that does not exist
        QString description; // or the reason it could not be read
    };
    void fetch(const QSqlQuery &query, Row &row) const;

    // Whether rows keep extra fields (Taobao layouts), and the columns they make in this file,
    // found in a first pass over the rows before the header is written.
    bool keepsExtraFields() const { return m_extrasIndex >= 0; }
    void setExtraColumns(const ExtraColumns &columns) { m_extraColumns = columns; }
    const ExtraColumns &extraColumns() const { return m_extraColumns; }

    // Whether rows carry a Taobao description to read from its file.
    bool readsDescriptions() const { return m_descriptionIndex >= 0; }
    // Reads the descriptions of rows, in order, until about maxChars are held; the rest are read
    // by line(). Touches nothing but the rows, so it may run on another thread meanwhile.
    void readDescriptions(std::vector<Row> &rows, qint64 maxChars) const;

    // The line of a row; false with the read error's message when a Taobao description file
    // exists but cannot be read.
    bool line(Row &row, QString &text, QString &error);

    // Rows written so far whose description file does not exist (their description is written empty).
    int missingDescriptions() const { return m_missingDescriptions; }
    // Pictures the rows named that were not in the picture store (after finishCopies()).
    int missingPictures() const { return (m_copies ? m_copies->missingSources() : 0) + m_missingEntries; }

    // Whether any picture or description copy was asked for.
    bool copying() const { return m_copies != nullptr; }
    // Waits until every picture and description copy asked for so far is done; false when one
    // failed because the disk was full (a missing picture is no failure).
    bool finishCopies();
    // The paths the rows' pictures were copied to (some may be missing: the store lacked them).
    const QStringList &exportedPictures() const { return m_exportedPictures; }

private:
    enum class Kind { Number, Text, Missing, TaobaoDescription, TaobaoPictures, PaipaiPicture, PaipaiDescription,
                      PaipaiVersion };
    struct Column
    {
        Kind kind;
        int queryIndex; // -1 when the table lacks the column
    };

    Kind kindOf(const QString &name, bool numeric) const;
    // The unquoted texts of the special fields, after asking for their copies.
    QString pictureField(const QString &value);
    QString taobaoPicturesField(const QString &value);
    QString paipaiDescriptionField(const QString &value);
    bool writeEntry(MediaKind kind, const QString &name, const QString &target);
    CopyQueue &copies();

    Settings m_settings;
    QStringList m_fileColumns;
    QStringList m_selected;
    QVector<Column> m_columns;
    int m_descriptionIndex = -1; // of the Taobao description among the selected columns
    int m_extrasIndex = -1;      // of 附加字段 among the selected columns
    ExtraColumns m_extraColumns;
    std::unique_ptr<CopyQueue> m_copies; // made at the first copy
    int m_missingDescriptions = 0;
    int m_missingEntries = 0; // pictures a server catalog lacks
    QStringList m_exportedPictures;
};
