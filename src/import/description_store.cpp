#include "description_store.h"

#include "base/ansi_text.h"
#include "base/gb18030_codec.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

namespace DescriptionStore {

QByteArray fileContent(QStringView text)
{
    // Encoded piece by piece between doubled quotes, each of which leaves one quote: one pass
    // over the text, no copy of it.
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (p[i] != u'"' || p[i + 1] != u'"')
            continue;
        Gb18030::appendEncoded(text.mid(start, i + 1 - start), bytes);
        start = i + 2;
        ++i;
    }
    Gb18030::appendEncoded(text.mid(start), bytes);
    bytes.append("\r\n", 2);
    return bytes;
}

QString newName(const MediaStore &store)
{
    // A fresh random GUID names no existing entry, so it needs no look at the store (a lookup per
    // description slowed big imports noticeably); creating the entry still refuses to overwrite.
    // Only the time-stamp stand-in can meet an existing name.
    const QUuid id = QUuid::createUuid();
    if (!id.isNull())
        return id.toString(QUuid::WithBraces).toUpper() + QStringLiteral(".htm");
    QString stem = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    for (int counter = 0; store.contains(MediaKind::Description, stem + QStringLiteral(".htm")); ++counter)
        stem += QString::number(counter);
    return stem + QStringLiteral(".htm");
}

QString freeName(const MediaStore &store, const QString &fileName)
{
    const int dot = int(fileName.lastIndexOf(QLatin1Char('.')));
    QString stem = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    QString candidate = fileName;
    for (int counter = 0; store.contains(MediaKind::Description, candidate); ++counter) {
        stem += QString::number(counter);
        candidate = stem + extension;
    }
    return candidate;
}

QString copyIn(const MediaStore &store, const QString &sourcePath)
{
    QByteArray bytes;
    QString error;
    if (!ReadSourceFile(sourcePath, bytes) || !store.prepare(MediaKind::Description, error))
        return QString();
    // A description from outside is decoded once, on its way in, and stored in GB18030 like
    // every other entry of the store.
    const QByteArray stored = AnsiText::encode(AnsiText::decodeForeign(bytes));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString name = freeName(store, QFileInfo(sourcePath).fileName());
        switch (store.create(MediaKind::Description, name, stored, error)) {
        case MediaStore::Put::Written:
            return name;
        case MediaStore::Put::Exists:
            continue; // another client took the name meanwhile
        case MediaStore::Put::Failed:
            return QString();
        }
    }
    return QString();
}

} // namespace DescriptionStore
