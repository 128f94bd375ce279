/*
 * Turns connection strings of the form Key=value;Key=value into ConnectionFields and back, finds
 * the first problem a parsed string has, and quotes values for libpq. splitParts cuts the text
 * into parts, honouring braced values; ParseConnectionFields sorts the parts by key and keeps
 * those it does not know; ConnectionFieldsText braces values through quotedValue so that a value
 * with a semicolon reads back as one part. ConnectionFieldsProblem checks in a fixed order and
 * stops at the first message.
 */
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
        // Inside braces, "}}" yields one "}" and a single "}" ends the braces; text after it up to
        // the next ";" still joins the part. Example: "Password={a;b}}c};Host=x" gives the parts
        // "Password=a;b}c" and "Host=x".
        if (braced) {
            if (c != QLatin1Char('}'))
                part += c;
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}'))
                part += text.at(++i);
            else
                braced = false;
        } else if (c == QLatin1Char('{') && part.trimmed().endsWith(QLatin1Char('='))) {
            // A brace opens a braced value only right after "=" (spaces allowed), so a "{" later
            // in a value stays plain text. An unclosed brace takes the rest of the text into the
            // part.
            braced = true;
        } else if (c == QLatin1Char(';')) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    // Empty parts are dropped, so a trailing ";" or ";;" adds nothing.
    parts.removeIf([](const QString &p) { return p.trimmed().isEmpty(); });
    return parts;
}

QString quotedValue(const QString &value)
{
    // A value starting with "{" is braced too, or the parser would take its brace as an opening
    // one. Example: "a;b}" is written "{a;b}}}".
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
        // A part without "=" is kept whole as an unknown key.
        if (eq < 0) {
            fields.unknownKeys << part.trimmed();
            continue;
        }
        // A repeated key keeps its last value; an empty "Driver=" still counts as given.
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("driver")) {
            fields.driver = value;
            fields.driverGiven = true;
        }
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
    // Keys the parser did not know are not written; the optional keys follow in the fixed order
    // Host, Port, User, Password, SslMode.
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

namespace {

bool holdsControlCharacters(const QString &value)
{
    // Other_Control covers line breaks and tabs, Other_Format invisible characters such as
    // zero-width spaces.
    for (const QChar c : value)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    return false;
}

// The longest value each key takes: PostgreSQL names are at most 63 bytes, a host name 255
// characters (a socket folder's path is shorter still), a file path 4096.
struct ValueRule
{
    const char *key;
    QString value;
    int maxLength;
};

QString valueProblem(const ValueRule &rule)
{
    const QString key = QString::fromLatin1(rule.key);
    if (rule.value.size() > rule.maxLength)
        return QCoreApplication::translate("ConnectionString", "连接字符串中的 %1 过长：%2 个字符，最多 %3 个。").arg(key).arg(rule.value.size()).arg(rule.maxLength);
    if (holdsControlCharacters(rule.value))
        return QCoreApplication::translate("ConnectionString", "连接字符串中的 %1 含有控制字符（如换行符），请检查后重新输入。").arg(key);
    return QString();
}

} // namespace

QString ConnectionFieldsProblem(const ConnectionFields &fields)
{
    // Checks run in this order and the first failing one gives the message: unknown keys, Driver,
    // value lengths and characters, Database, Port, SslMode.
    const QString unknown = UnknownKeysMessage(fields);
    if (!unknown.isEmpty())
        return unknown;
    if (!fields.driverGiven)
        return QCoreApplication::translate("ConnectionString", "连接字符串缺少 Driver 项：请写 Driver=QPSQL（数据库服务器）或 Driver=QSQLITE（数据库文件）。");
    // The driver name is compared without case: "qpsql" is taken as QPSQL.
    const bool server = fields.driver.compare(QLatin1String("QPSQL"), Qt::CaseInsensitive) == 0;
    const bool file = fields.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
    if (!server && !file)
        return QCoreApplication::translate("ConnectionString", "不支持的数据库驱动“%1”：请写 Driver=QPSQL（数据库服务器）或 Driver=QSQLITE（数据库文件）。")
            .arg(fields.driver.left(64));
    // Port and SslMode are not in this list: their own checks below limit them, and their messages
    // show at most 64 characters of the value.
    const QList<ValueRule> rules = {{"Database", fields.database, server ? 63 : 4096},
                                    {"Host", fields.host, 255},
                                    {"User", fields.user, 63},
                                    {"Password", fields.password, 1024}};
    for (const ValueRule &rule : rules) {
        const QString problem = valueProblem(rule);
        if (!problem.isEmpty())
            return problem;
    }
    if (fields.database.isEmpty())
        return QCoreApplication::translate("ConnectionString", "连接字符串缺少 Database 项（数据库名或数据库文件）。");
    if (!fields.port.isEmpty()) {
        bool number = false;
        const int port = fields.port.toInt(&number);
        // The length limit refuses values toInt reads with leading zeros: "000080" is 80 but six
        // characters long. "65536" fails the range.
        if (!number || port < 1 || port > 65535 || fields.port.size() > 5)
            return QCoreApplication::translate("ConnectionString", "端口“%1”无效：应为 1 到 65535 之间的数字。").arg(fields.port.left(64));
    }
    static const QStringList modes = {QStringLiteral("disable"), QStringLiteral("allow"),
                                      QStringLiteral("prefer"), QStringLiteral("require"),
                                      QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    // SslMode is matched with case, so "Require" is refused.
    if (!fields.sslMode.isEmpty() && !modes.contains(fields.sslMode))
        return QCoreApplication::translate("ConnectionString", "SslMode“%1”无效：可用的值为 disable、allow、prefer、require、verify-ca、verify-full。")
            .arg(fields.sslMode.left(64));
    return QString();
}

QString LibpqQuoted(const QString &value)
{
    // Backslashes are doubled before quotes are escaped, or the backslash added before each quote
    // would be doubled as well. Example: it's becomes 'it\'s'.
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
