/*
 * Decodes the bytes as UTF-8, then parses the text in one forward pass: StrictParser keeps a
 * single position into the text and reads record after record, each field either quoted or plain,
 * until the text runs out. The first problem stops the whole read, reported with its 1-based
 * record number. The first record, the header, sets the field count that every later record must
 * match.
 */
#include "rfc4180_reader.h"

#include <QStringDecoder>

namespace {

QString problemText(qsizetype record, const QString &what)
{
    return QCoreApplication::translate("Csv", "第%1行：%2").arg(record).arg(what);
}

class StrictParser
{
public:
    explicit StrictParser(const QString &text) : m_text(text) {}

    Outcome<Rfc4180Records> run()
    {
        // An empty text gives no records. A text ending in CR LF gives no extra empty record,
        // because the position then equals the size.
        while (m_at < m_text.size()) {
            QString problem;
            QStringList record;
            if (!readRecord(record, problem))
                return Outcome<Rfc4180Records>::failed(problemText(m_records.size() + 1, problem));
            // The count of records read so far, plus one, numbers the failing record, so a bad
            // header is record 1.
            if (!m_records.isEmpty() && record.size() != m_records.first().size())
                return Outcome<Rfc4180Records>::failed(problemText(
                    m_records.size() + 1, QCoreApplication::translate("Csv", "有%1个字段，标题行有%2个")
                                              .arg(record.size())
                                              .arg(m_records.first().size())));
            m_records << record;
        }
        return Outcome<Rfc4180Records>::done(m_records);
    }

private:
    // Reading past the end gives a null QChar, so looking ahead at the last character needs no
    // bounds check.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }
    bool atRecordEnd() const { return at(m_at) == QLatin1Char('\r') && at(m_at + 1) == QLatin1Char('\n'); }

    // Reads fields until CR LF (consumed) or the end of the text.
    bool readRecord(QStringList &record, QString &problem)
    {
        for (;;) {
            QString field;
            // A field is quoted only when its first character is a quote; a quote later in a field
            // is refused by readPlain.
            if (!(at(m_at) == QLatin1Char('"') ? readQuoted(field, problem) : readPlain(field, problem)))
                return false;
            record << field;
            // The end of the text right after a field ends the record, so the last record needs no
            // CR LF. For example, "a," reads as [a, ""]: after the comma, an empty plain field is
            // read, then the end is reached.
            if (m_at >= m_text.size())
                return true;
            if (atRecordEnd()) {
                m_at += 2;
                return true;
            }
            // Only reached after a quoted field, since readPlain stops only at a comma, CR LF or
            // the end.
            if (at(m_at) != QLatin1Char(',')) {
                problem = QCoreApplication::translate("Csv", "引号后面不是逗号或行尾");
                return false;
            }
            ++m_at;
        }
    }

    bool readPlain(QString &field, QString &problem)
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at);
            if (c == QLatin1Char(',') || atRecordEnd())
                break;
            if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                problem = c == QLatin1Char('"') ? QCoreApplication::translate("Csv", "未加引号的字段中有引号")
                                                : QCoreApplication::translate("Csv", "引号外有单独的换行符");
                return false;
            }
            ++m_at;
        }
        field = m_text.mid(start, m_at - start);
        return true;
    }

    bool readQuoted(QString &field, QString &problem)
    {
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text.at(m_at++);
            if (c != QLatin1Char('"')) {
                field += c;
                continue;
            }
            // A doubled quote stands for one quote in the field, and a single one closes it. For
            // example, "a""b" reads as a"b, with m_at left after the closing quote.
            if (at(m_at) != QLatin1Char('"'))
                return true;
            field += c;
            ++m_at;
        }
        problem = QCoreApplication::translate("Csv", "引号没有结束");
        return false;
    }

    // The parser holds only a reference, so it must not outlive the text; ReadRfc4180 keeps the
    // text alive for the whole of run().
    const QString &m_text;
    qsizetype m_at = 0;
    Rfc4180Records m_records;
};

} // namespace

Outcome<Rfc4180Records> ReadRfc4180(const QByteArray &bytes)
{
    // The whole array is decoded in one call, and any invalid sequence sets hasError, so the file
    // is refused before parsing starts.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return Outcome<Rfc4180Records>::failed(QCoreApplication::translate("Csv", "文件不是UTF-8文本"));
    return StrictParser(text).run();
}
