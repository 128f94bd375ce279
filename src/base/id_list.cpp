/*
 * Turns a comma-separated text into record numbers and back, reporting a bad or empty list through
 * Outcome.
 */
#include "id_list.h"

#include <QCoreApplication>
#include <QStringList>

Outcome<IdList> ParseIdList(const QString &text)
{
    IdList ids;
    // "3,,5" and " 7 " give 3, 5 and 7. Duplicates are kept and the order stays as typed.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString number = part.trimmed();
        if (number.isEmpty())
            continue;
        bool ok = false;
        const qint64 id = number.toLongLong(&ok);
        // The first bad part ends the parse, and the numbers gathered so far are dropped.
        if (!ok)
            return Outcome<IdList>::failed(QCoreApplication::translate("IdList", "编号无效：") + number);
        ids << id;
    }
    if (ids.isEmpty())
        return Outcome<IdList>::failed(QCoreApplication::translate("IdList", "需要编号：ID[,ID...]"));
    return Outcome<IdList>::done(ids);
}

QString IdListText(const IdList &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (const qint64 id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}
