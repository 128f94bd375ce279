/*
 * Loads, saves and interprets the batch edit dialog's choices. One table of keys, walked by
 * keys(), gives every setting its section and name, and overloaded read() and write() helpers pick
 * the conversion from the field's type, so load() and save() go through the same list. Three
 * replacement lists and the header and footer text live in their own files beside settings.ini.
 * operations() then turns a loaded EditChoices into the ordered EditOperation list that a batch
 * edit runs.
 */
#include "edit_choices.h"

#include "replacement_list.h"

#include "base/ansi_text.h"
#include "base/whole_file.h"
#include "settings/ini_file.h"
#include "settings/list_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The section that holds every setting without a section of its own.
const QString kBatch = QStringLiteral("BATCHEDIT");

// Every key once, with its section, so that loading and saving cannot drift apart.
template <class Visit>
void keys(Visit &&visit, EditChoices &c)
{
    // The visitor gets a non-const reference to each field, and that field's type decides which
    // read() or write() overload the visitor's call selects.
    visit(QStringLiteral("PRICE"), QStringLiteral("PriceOperate"), c.priceOperate);
    visit(QStringLiteral("PRICE"), QStringLiteral("NormalPrice"), c.price);
    visit(QStringLiteral("PRICE"), QStringLiteral("PriceRange"), c.priceRange);
    visit(kBatch, QStringLiteral("PriceLow"), c.priceLow);
    visit(kBatch, QStringLiteral("PriceHigh"), c.priceHigh);
    visit(kBatch, QStringLiteral("RoundStep"), c.roundStep);
    visit(kBatch, QStringLiteral("EndInNine"), c.endInNine);
    visit(QStringLiteral("NUMBER"), QStringLiteral("NumberOperate"), c.numberOperate);
    visit(QStringLiteral("NUMBER"), QStringLiteral("NormalNumber"), c.number);
    visit(QStringLiteral("NUMBER"), QStringLiteral("NumberRange"), c.numberRange);
    visit(kBatch, QStringLiteral("NumberLow"), c.numberLow);
    visit(kBatch, QStringLiteral("NumberHigh"), c.numberHigh);
    visit(kBatch, QStringLiteral("TitleMode"), c.titleMode);
    visit(kBatch, QStringLiteral("TitlePrefix"), c.titlePrefix);
    visit(kBatch, QStringLiteral("TitleSuffix"), c.titleSuffix);
    visit(kBatch, QStringLiteral("TitleCut"), c.titleCut);
    visit(kBatch, QStringLiteral("TitleMaxBytes"), c.titleMaxBytes);
    visit(kBatch, QStringLiteral("CodePrefix"), c.codePrefix);
    visit(kBatch, QStringLiteral("CodeSuffix"), c.codeSuffix);
    visit(QStringLiteral("DESCEDIT"), QStringLiteral("DescEditMode"), c.descMode);
    visit(kBatch, QStringLiteral("DeleteStart"), c.deleteStart);
    visit(kBatch, QStringLiteral("DeleteEnd"), c.deleteEnd);
    visit(kBatch, QStringLiteral("DeleteEvery"), c.deleteEvery);
    visit(kBatch, QStringLiteral("DeleteMarkers"), c.deleteMarkers);
    visit(QStringLiteral("DESCEDIT"), QStringLiteral("AddStart"), c.addStart);
    visit(QStringLiteral("DESCEDIT"), QStringLiteral("AddEnd"), c.addEnd);
    visit(QStringLiteral("DescOption"), QStringLiteral("DeleteImageLink"), c.removeLinks);
    visit(kBatch, QStringLiteral("RemoveImages"), c.removeImages);
    visit(kBatch, QStringLiteral("ImagePattern"), c.imagePattern);
    visit(kBatch, QStringLiteral("RemoveScripts"), c.removeScripts);
    visit(QStringLiteral("RENAMEIMAGE"), QStringLiteral("ImageCharReplace"), c.renamePictures);
    visit(kBatch, QStringLiteral("WithSubcategories"), c.withSubcategories);
    visit(kBatch, QStringLiteral("TickedOnly"), c.tickedOnly);
}

// Text that does not parse leaves the field as it was. For example, "abc" keeps an int at its
// default, and "yes" keeps a bool at its default because a bool is read as an integer where any
// non-zero value is true.
void read(const QString &text, int &value) { bool ok; const int v = text.toInt(&ok); if (ok) value = v; }
void read(const QString &text, double &value) { bool ok; const double v = text.toDouble(&ok); if (ok) value = v; }
void read(const QString &text, bool &value) { bool ok; const int v = text.toInt(&ok); if (ok) value = v != 0; }
void read(const QString &text, QString &value) { value = text; }
QString write(int value) { return QString::number(value); }
// Fifteen significant digits rather than QString's default of six, so 1234567.89 is written as
// "1234567.89" and not as "1.23457e+06".
QString write(double value) { return QString::number(value, 'g', 15); }
QString write(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
QString write(const QString &value) { return value; }

// Ties a list file's name to the ReplacePairs field it fills, through a pointer to member, so
// load() and save() can walk all three lists in one loop.
struct ListFile
{
    QString name;
    ReplacePairs EditChoices::*pairs;
};

const QList<ListFile> &pairLists()
{
    static const QList<ListFile> lists{{ListFiles::PT1ReplaceList, &EditChoices::descPairs},
                                       {ListFiles::TZ1ReplaceList, &EditChoices::titlePairs},
                                       {ListFiles::ImageChar1List, &EditChoices::picturePairs}};
    return lists;
}

// A missing file counts as success and leaves text untouched, so the field keeps its default. Only
// a failed read returns false.
bool readText(const QString &path, QString &text, QString &error)
{
    QByteArray bytes;
    switch (ReadWholeFile(path, bytes, error)) {
    case FileRead::Missing: return true;
    case FileRead::Failed: return false;
    case FileRead::Read: break;
    }
    text = AnsiText::decodeForeign(bytes);
    return true;
}

EditOperation op(EditField field, EditOperation::Kind kind)
{
    EditOperation o;
    o.field = field;
    o.kind = kind;
    return o;
}

// Maps a dialog code to a kind. The code is clamped to 0..4, so 7 becomes 4 and gives Multiply.
// Codes 0 and 1 both give Set, but operations() drops any code of 0 or less before it gets here.
EditOperation::Kind numberKind(int operate)
{
    static const EditOperation::Kind kinds[] = {EditOperation::Set, EditOperation::Set, EditOperation::Add,
                                                EditOperation::Subtract, EditOperation::Multiply};
    return kinds[qBound(0, operate, 4)];
}

} // namespace

// Only a read failure stops the load; a missing settings.ini goes on with empty bytes. A key whose
// value is null is skipped. A key that is present but empty is still read: a QString becomes
// empty, while a number fails to parse and keeps its value.
bool EditChoices::load(const QString &folder, QString &error)
{
    QByteArray bytes;
    if (ReadWholeFile(QDir(folder).filePath(QStringLiteral("settings.ini")), bytes, error) == FileRead::Failed)
        return false;
    const IniFile ini = IniFile::fromBytes(bytes);
    keys([&](const QString &section, const QString &key, auto &field) {
        const QString value = ini.value(section, key);
        if (!value.isNull())
            read(value, field);
    }, *this);
    // Nothing is rolled back. A list that fails to read or parse returns false with the ini values
    // and any earlier lists already loaded.
    for (const ListFile &list : pairLists()) {
        QString content;
        if (!readText(QDir(folder).filePath(list.name), content, error)
            || !ReplacementList::parse(content, list.name, this->*list.pairs, error))
            return false;
    }
    return readText(QDir(folder).filePath(ListFiles::AddContentList), header, error)
        && readText(QDir(folder).filePath(ListFiles::NewContentList), footer, error);
}

// When the folder cannot be created, the error holds only the folder's native path.
bool EditChoices::save(const QString &folder, QString &error) const
{
    if (!QDir().mkpath(folder)) {
        error = QDir::toNativeSeparators(folder);
        return false;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("settings.ini"));
    // The current file is read and updated rather than rebuilt, so sections and keys outside the
    // table survive. An unreadable file aborts before anything is written.
    QByteArray bytes;
    if (ReadWholeFile(path, bytes, error) == FileRead::Failed)
        return false;
    IniFile ini = IniFile::fromBytes(bytes);
    // keys() takes a non-const EditChoices and save() is const, so it walks a copy.
    EditChoices copy = *this;
    keys([&](const QString &section, const QString &key, auto &field) { ini.setValue(section, key, write(field)); },
         copy);
    // QSaveFile replaces settings.ini only on commit(), so a failed write leaves the old file
    // whole.
    QSaveFile file(path);
    const QByteArray out = ini.toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    // These run after settings.ini has been committed. A failure here returns false with the new
    // ini already in place.
    for (const ListFile &list : pairLists())
        if (!ReplacementList::save(QDir(folder).filePath(list.name), this->*list.pairs, error))
            return false;
    return AnsiText::writeFile(QDir(folder).filePath(ListFiles::AddContentList), header, &error)
        && AnsiText::writeFile(QDir(folder).filePath(ListFiles::NewContentList), footer, &error);
}

// The order is fixed: price, quantity, then the title (replace, prefix, suffix, cut), the code
// (prefix, suffix), the description (replace, delete-between, links, images, scripts, prepend,
// append), and last the pictures.
QList<EditOperation> EditChoices::operations() const
{
    QList<EditOperation> ops;
    const auto number = [&](EditField field, int operate, double value, bool range, double low, double high) {
        if (operate <= 0)
            return;
        EditOperation o = op(field, numberKind(operate));
        o.value = value;
        // Only price gets a rounding step; quantity gets 0.
        o.step = field == EditField::Price ? roundStep : 0;
        o.endInNine = endInNine;
        o.limited = range;
        o.low = low;
        o.high = high;
        ops << o;
    };
    number(EditField::Price, priceOperate, price, priceRange, priceLow, priceHigh);
    number(EditField::Quantity, numberOperate, this->number, numberRange, numberLow, numberHigh);
    const auto replace = [&](EditField field, const ReplacePairs &pairs, int mode) {
        if (pairs.isEmpty())
            return;
        EditOperation o = op(field, EditOperation::Replace);
        o.pairs = pairs;
        // Replace accepts modes 0..3, but delete-between below clamps to 0..2, so descMode 3
        // replaces with mode 3 and deletes with mode 2.
        o.mode = MatchMode(qBound(0, mode, 3));
        ops << o;
    };
    const auto affix = [&](EditField field, EditOperation::Kind kind, const QString &text) {
        if (text.isEmpty())
            return;
        EditOperation o = op(field, kind);
        o.text = text;
        ops << o;
    };
    replace(EditField::Title, titlePairs, titleMode);
    affix(EditField::Title, EditOperation::Prefix, titlePrefix);
    affix(EditField::Title, EditOperation::Suffix, titleSuffix);
    if (titleCut) {
        EditOperation o = op(EditField::Title, EditOperation::CutToBytes);
        o.maxBytes = titleMaxBytes;
        ops << o;
    }
    affix(EditField::Code, EditOperation::Prefix, codePrefix);
    affix(EditField::Code, EditOperation::Suffix, codeSuffix);
    replace(EditField::Description, descPairs, descMode);
    // Both markers must be non-empty; with only one set, no delete-between operation is made.
    if (!deleteStart.isEmpty() && !deleteEnd.isEmpty()) {
        EditOperation o = op(EditField::Description, EditOperation::DeleteBetween);
        o.start = deleteStart;
        o.end = deleteEnd;
        o.everyOccurrence = deleteEvery;
        o.markersIncluded = deleteMarkers;
        o.mode = MatchMode(qBound(0, descMode, 2));
        ops << o;
    }
    if (removeLinks)
        ops << op(EditField::Description, EditOperation::RemoveLinks);
    if (removeImages) {
        EditOperation o = op(EditField::Description, EditOperation::RemoveImages);
        o.text = imagePattern;
        ops << o;
    }
    if (removeScripts)
        ops << op(EditField::Description, EditOperation::RemoveActiveContent);
    // affix() skips empty text, so ticking addStart with an empty header adds no operation.
    if (addStart)
        affix(EditField::Description, EditOperation::Prepend, header);
    if (addEnd)
        affix(EditField::Description, EditOperation::Append, footer);
    // Picture renaming always uses match mode 0, whatever the other modes are.
    if (renamePictures)
        replace(EditField::Pictures, picturePairs, 0);
    return ops;
}
