#include "connection_string.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QStringList>

namespace {

// Splits the text at the semicolons between its parts. A value in braces may hold semicolons (a
// password made by a generator), and "}}" inside it stands for one closing brace.
QStringList splitParts(const QString &text)
{
    QStringList parts;
    QString part;
    bool braced = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (braced) {
            if (c != QLatin1Char('}'))
                part += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}'))
                part += text.at(++i);
            else
                braced = false;
        } else if (c == QLatin1Char('{') && part.trimmed().endsWith(QLatin1Char('='))) {
            braced = true;
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    parts.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    return parts;
}

QString quotedValue(const QString &value)
{
    if (!value.contains(QLatin1Char(';')) && !value.trimmed().startsWith(QLatin1Char('{')))
        return value;
    return QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
}

} // namespace

ConnectionFields ParseConnectionFields(const QString &text)
{
    ConnectionFields fields;
    const QStringList parts = splitParts(text);
    for (const QString &part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) {
            fields.unknownKeys << part.trimmed();
            continue;
        }
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("driver"))
            fields.driver = value;
        else if (key == QLatin1String("database") || key == QLatin1String("data source"))
            fields.database = value;
        else if (key == QLatin1String("host"))
            fields.host = value;
        else if (key == QLatin1String("port"))
            fields.port = value;
        else if (key == QLatin1String("user") || key == QLatin1String("user id"))
            fields.user = value;
        else if (key == QLatin1String("password"))
            fields.password = value;
        else if (key == QLatin1String("sslmode"))
            fields.sslMode = value;
        else
            fields.unknownKeys << part.left(eq).trimmed();
    }
    return fields;
}

QString ConnectionFieldsText(const ConnectionFields &fields)
{
    QStringList parts{QStringLiteral("Driver=") + quotedValue(fields.driver),
                      QStringLiteral("Database=") + quotedValue(fields.database)};
    const QList<QPair<const char *, QString>> optional = {
        {"Host", fields.host},         {"Port", fields.port},       {"User", fields.user},
        {"Password", fields.password}, {"SslMode", fields.sslMode}};
    for (const auto &[key, value] : optional)
        if (!value.isEmpty())
            parts << QString::fromLatin1(key) + QLatin1Char('=') + quotedValue(value);
    return parts.join(QLatin1Char(';'));
}

QString UnknownKeysMessage(const ConnectionFields &fields)
{
    if (fields.unknownKeys.isEmpty())
        return QString();
    return QCoreApplication::translate("ConnectionString", "连接字符串中有无法识别的项：%1（可用的项：Driver、Host、Port、"
                                                           "Database、User、Password、SslMode）")
        .arg(fields.unknownKeys.join(QStringLiteral("、")));
}
