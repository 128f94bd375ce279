#include "csv_reader.h"

#include "base/progress_sink.h"
#include "header_recognition.h"
#include "record_lines.h"
#include "shop_text_stream.h"
#include "store/item_tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Header lines longer than this are not looked for any further.
constexpr qsizetype HeaderTextLimit = 1 << 20;
constexpr qint64 ProgressStep = 1000;
constexpr qint64 ProgressIntervalMs = 100;

const QString CrLf = QStringLiteral("\r\n");

QString fileTitle(const QString &path)
{
    return QCoreApplication::translate("CsvReader", "当前CSV文件【%1】").arg(path) + CrLf;
}

QString openFailureMessage(const QString &path, const QString &reason)
{
    return fileTitle(path) + QCoreApplication::translate("CsvReader", "错误信息：") + reason;
}

QString notStandardMessage(const QString &path, FormatCode formatCode)
{
    QString tool;
    switch (formatCode) {
    case FormatTaobao4: tool = QCoreApplication::translate("CsvReader", "“4.X系列的淘宝助理”"); break;
    case FormatTaobao5: tool = QCoreApplication::translate("CsvReader", "“5.X系列的淘宝助理”"); break;
    case FormatPaipai: tool = QCoreApplication::translate("CsvReader", "“最新版本的拍拍助理”"); break;
    default: break;
    }
    return QCoreApplication::translate("CsvReader", "当前CSV文件：") + path + CrLf + QCoreApplication::translate("CsvReader", "软件无法识别，可能不是标准格式。") + CrLf
           + CrLf + QCoreApplication::translate("CsvReader", "请先导入%1转换为标准格式再使用本软件进行转换！").arg(tool);
}

QString notTaobaoMessage(const QString &path)
{
    return fileTitle(path) + QCoreApplication::translate("CsvReader", "不是淘宝助理格式，无法导入。") + CrLf + CrLf
           + QCoreApplication::translate("CsvReader", "请偿试使用拍拍助理格式导入！");
}

QString notPaipaiMessage(const QString &path)
{
    return fileTitle(path) + QCoreApplication::translate("CsvReader", "不是拍拍助理格式，无法导入。") + CrLf + CrLf
           + QCoreApplication::translate("CsvReader", "请偿试使用淘宝助理格式导入！");
}

QString separatorName(QChar separator)
{
    return separator == u',' ? QCoreApplication::translate("CsvReader", "逗号") : QStringLiteral("TAB");
}

// What a refused file turned out to hold, so that the user can tell what to change.
QString foundText(const QString &encoding, QChar separator, const QString &unknownName)
{
    QString text = QCoreApplication::translate("CsvReader", "文件编码：%1，分隔符：%2").arg(encoding, separatorName(separator));
    constexpr int ShownNameLength = 40;
    if (!unknownName.isEmpty()) {
        const QString shown = unknownName.size() > ShownNameLength ? unknownName.left(ShownNameLength) + u'…'
                                                                    : unknownName;
        text += QCoreApplication::translate("CsvReader", "，第一个无法识别的列：%1").arg(shown);
    }
    return CrLf + CrLf + text;
}

QString unrecognisedMessage(const QString &path)
{
    return fileTitle(path)
           + QCoreApplication::translate("CsvReader", "表头中的列名大多无法识别，列数也不是已知格式的列数，无法导入。");
}

// The fields of a line when split at separator outside quotes.
qsizetype fieldCount(QStringView line, QChar separator)
{
    qsizetype count = 1;
    bool quoted = false;
    for (QChar c : line) {
        if (c == u'"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            ++count;
    }
    return count;
}

class NullConsumer final : public CsvConsumer
{
public:
    bool beginRecord(QString &) override { return true; }
    bool putField(int, const QString &, QString &) override { return true; }
    bool afterLine(QString &) override { return true; }
    bool endOfFile(QString &) override { return true; }
};

qsizetype firstBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n')
            return i;
    return -1;
}

// One read of one file: the header, then every line split into fields for the consumer.
class ReadRun
{
public:
    // probe: a run that only checks that the whole file decodes, before anything is stored.
    ReadRun(const QString &path, CsvConsumer &consumer, ProgressSink *progress, qsizetype lineLimit,
            bool probe = false)
        : m_path(path), m_stream(path), m_consumer(consumer), m_progress(progress), m_lineLimit(lineLimit),
          m_probe(probe)
    {
        m_lines.setLengthLimit(lineLimit);
    }

    bool run(FormatCode &formatCode, QString &error);
    qint64 rowNumber() const { return m_row; }

private:
    bool readBlock(QString &text);
    bool fixSeparator(QString &text);
    QStringList headerLines(QString &text, FormatCode formatCode, qsizetype &consumed);
    bool recognize(FormatCode &formatCode, QString &text, QString &error);
    bool probeWholeFile(FormatCode formatCode, QString &error);
    bool readRecords(QString firstText);
    bool processLine(QStringView line);
    bool feedLines(QStringView text);
    bool failOverLong();
    bool chooseRecordSeparator(QStringView line);
    qint64 rowOfNextLine() const;
    bool splitFields(QStringView text);
    bool deliverField(QStringView text);
    bool beginRecord();
    bool reportProgress(bool final);
    qint64 countRecords() const;
    bool fail(const QString &reason);
    bool failAt(qint64 row, const QString &reason);

    const QString m_path;
    ShopTextStream m_stream;
    CsvConsumer &m_consumer;
    ProgressSink *m_progress;
    const qsizetype m_lineLimit;
    const bool m_probe;
    RecordLines m_lines;
    QString m_separator;
    HeaderPlan m_plan;
    QChar m_fieldSeparator = u'\t';
    bool m_recordSeparatorOpen = false; // a comma header: the first record shows the records' separator
    qint64 m_row = 0;
    int m_position = 0;     // header position of the next field in the current record
    bool m_begun = false;   // a record has begun
    bool m_recordCut = false;
    qint64 m_maximum = ProgressStep;
    int m_headerLines = 0;
    QElapsedTimer m_sinceReport;
    QString m_failure;
};

bool ReadRun::run(FormatCode &formatCode, QString &error)
{
    QString reason;
    if (!m_stream.open(reason)) {
        error = openFailureMessage(m_path, reason);
        return false;
    }
    if (m_progress)
        m_progress->setProgress(0, m_maximum);
    QString text;
    const FormatCode requested = formatCode;
    if (!recognize(formatCode, text, error))
        return false;
    if (m_stream.isEightBit() && !m_probe && !probeWholeFile(requested, error)) {
        formatCode = requested;
        return false;
    }
    if (m_progress) {
        m_maximum = qMax(qint64(1), countRecords());
        m_progress->setProgress(0, m_maximum);
    }
    if (!readRecords(std::move(text))) {
        error = m_failure;
        return false;
    }
    return true;
}

bool ReadRun::readBlock(QString &text)
{
    QString block;
    if (!m_stream.readBlock(block))
        return false;
    text += block;
    return true;
}

// The record separator is the first of CR LF, CR and LF in the text.
bool ReadRun::fixSeparator(QString &text)
{
    for (;;) {
        const qsizetype at = firstBreak(text);
        const bool crMayPrecedeLf = at >= 0 && at == text.size() - 1 && text[at] == u'\r' && !m_stream.atEnd();
        if ((at >= 0 && !crMayPrecedeLf) || text.size() > HeaderTextLimit || !readBlock(text))
            break;
    }
    const qsizetype at = firstBreak(text);
    RecordLines::Separator separator = RecordLines::Separator::CrLf;
    if (at >= 0 && text[at] == u'\n')
        separator = RecordLines::Separator::Lf;
    else if (at >= 0 && text.mid(at, 2) != CrLf)
        separator = RecordLines::Separator::Cr;
    m_lines.setSeparator(separator);
    m_separator = separator == RecordLines::Separator::CrLf ? CrLf
                  : separator == RecordLines::Separator::Cr ? QStringLiteral("\r") : QStringLiteral("\n");
    return m_stream.error().isEmpty();
}

// The header lines at the start of text, reading on as far as they reach. consumed: where records begin.
QStringList ReadRun::headerLines(QString &text, FormatCode formatCode, qsizetype &consumed)
{
    QStringList lines;
    int needed = 1;
    consumed = 0;
    while (lines.size() < needed) {
        const qsizetype at = text.indexOf(m_separator, consumed);
        if (at >= 0) {
            lines << text.mid(consumed, at - consumed);
            consumed = at + m_separator.size();
        } else if (m_stream.atEnd() && consumed < text.size()) {
            lines << text.mid(consumed); // a file without a line break after its header
            consumed = text.size();
        } else if (m_stream.atEnd() || text.size() > HeaderTextLimit || !readBlock(text)) {
            break;
        }
        if (lines.size() == 1)
            needed = HeaderLinesNeeded(formatCode, lines.first());
    }
    return lines;
}

bool ReadRun::recognize(FormatCode &formatCode, QString &text, QString &error)
{
    qsizetype consumed = 0;
    QStringList lines;
    if (fixSeparator(text))
        lines = headerLines(text, formatCode, consumed);
    if (!m_stream.error().isEmpty()) {
        error = openFailureMessage(m_path, m_stream.error());
        return false;
    }
    const HeaderRecognition found = RecognizeHeader(formatCode, lines);
    const QString whatWasFound = foundText(m_stream.encodingName(), found.plan.separator, found.firstUnknownName);
    if (m_stream.encoding() != ShopTextStream::Encoding::Utf16LE) {
        // Other encodings are read only when their header is plainly a shop file's.
        const bool named = formatCode != FormatYoua || lines.value(0).contains(QString::fromUtf8("商品名称"));
        if (found.verdict != HeaderVerdict::Accepted || !named) {
            error = notStandardMessage(m_path, formatCode) + whatWasFound;
            return false;
        }
    }
    switch (found.verdict) {
    case HeaderVerdict::Accepted: break;
    case HeaderVerdict::NotPaipai: error = notPaipaiMessage(m_path) + whatWasFound; return false;
    case HeaderVerdict::NotTaobao: error = notTaobaoMessage(m_path) + whatWasFound; return false;
    case HeaderVerdict::Unrecognised: error = unrecognisedMessage(m_path) + whatWasFound; return false;
    }
    m_plan = found.plan;
    m_fieldSeparator = m_plan.separator;
    m_recordSeparatorOpen = m_fieldSeparator != u'\t';
    m_headerLines = int(lines.size());
    formatCode = m_plan.formatCode;
    m_consumer.headerRead(m_plan);
    text.remove(0, consumed);
    return true;
}

// Reads the whole file once without storing anything: an 8-bit file with bytes that are not text
// is refused before its first record is stored.
bool ReadRun::probeWholeFile(FormatCode formatCode, QString &error)
{
    NullConsumer none;
    ReadRun probe(m_path, none, nullptr, m_lineLimit, true);
    return probe.run(formatCode, error);
}

bool ReadRun::readRecords(QString firstText)
{
    if (!feedLines(firstText))
        return false;
    firstText = QString();
    QString block;
    while (m_stream.readBlock(block))
        if (!feedLines(block))
            return false;
    if (!m_stream.error().isEmpty())
        return fail(m_stream.error());
    if (m_stream.malformed())
        return failAt(rowOfNextLine(), QCoreApplication::translate("CsvReader", "文件中有不是%1编码的字节，整个文件未导入。")
                                           .arg(m_stream.encodingName()));
    auto onLine = [this](QStringView line) { return processLine(line); };
    if (!m_lines.finish(onLine) || !reportProgress(true))
        return false;
    QString reason;
    return m_consumer.endOfFile(reason) || fail(reason);
}

bool ReadRun::feedLines(QStringView text)
{
    if (m_lines.feed(text, [this](QStringView line) { return processLine(line); }))
        return true;
    return m_lines.overLong() && failOverLong();
}

// Stops before the over-long line is stored or collected any further.
bool ReadRun::failOverLong()
{
    const QString limit = QString::number(m_lineLimit);
    return failAt(rowOfNextLine(),
                  m_lines.overLongQuoted()
                      ? QCoreApplication::translate("CsvReader", "字段超过%1个字符，可能是引号没有结束，导入已停止。").arg(limit)
                      : QCoreApplication::translate("CsvReader", "一行超过%1个字符，导入已停止。").arg(limit));
}

// A line begins a record unless the current record still lacks fields, which the line then supplies.
bool ReadRun::processLine(QStringView line)
{
    if (m_recordSeparatorOpen && !line.isEmpty() && !chooseRecordSeparator(line))
        return false;
    if ((!m_begun || m_position >= m_plan.columnCount) && !beginRecord())
        return false;
    if (!splitFields(line))
        return false;
    QString reason;
    if (!m_consumer.afterLine(reason))
        return fail(reason);
    return reportProgress(false);
}

// Under a comma header the records are comma-separated, unless the first one plainly holds TAB-
// separated fields (a writer that joins only the header with commas). Those must fit the header.
bool ReadRun::chooseRecordSeparator(QStringView line)
{
    m_recordSeparatorOpen = false;
    const qsizetype tabbed = fieldCount(line, u'\t');
    const qsizetype commas = fieldCount(line, m_fieldSeparator);
    const qsizetype columns = m_plan.columnCount;
    if (tabbed <= 1 || (commas > 1 && qAbs(commas - columns) < qAbs(tabbed - columns)))
        return true;
    if (tabbed < columns - 1)
        return failAt(m_row + 1, QCoreApplication::translate("CsvReader", "表头以逗号分隔，记录以TAB分隔，"
                                                                          "但记录只有%1个字段，表头有%2列。")
                                     .arg(tabbed)
                                     .arg(columns));
    m_fieldSeparator = u'\t';
    return true;
}

// The row of the line that the reader has not reached yet: a new record, unless the current one
// still lacks fields.
qint64 ReadRun::rowOfNextLine() const
{
    return m_row + ((!m_begun || m_position >= m_plan.columnCount) ? 1 : 0);
}

// Fields end at a separator outside quotes and at the end of the line. At the end of the file a
// quoted field may be left open: its text up to there is still the record's last field.
bool ReadRun::splitFields(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    const char16_t separator = m_fieldSeparator.unicode();
    const char16_t highest = qMax(separator, u'"'); // nothing above matters
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c > highest)
            continue;
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            if (!deliverField(text.mid(start, i - start)))
                return false;
            if (m_recordCut)
                return true;
            start = i + 1;
        }
    }
    if (start < n)
        return deliverField(text.mid(start));
    // A line that ends in a TAB and then lacks only the last column ends with an empty,
    // unquoted last field (third-party writers leave empty text fields bare). Taking it as
    // a short line would merge every such record with the next one.
    if (n > 0 && !m_recordCut && m_position == m_plan.columnCount - 1)
        return deliverField(QStringView());
    return true;
}

bool ReadRun::deliverField(QStringView text)
{
    const int position = m_position++;
    // Fields past the header (third-party writers' trailing fields) have no column of the
    // layout: they are extra fields, never the store's own columns that follow the layout's.
    const bool pastHeader = position >= m_plan.columnCount;
    const int column = pastHeader ? -1 : m_plan.layoutColumnOf(position);
    QString reason;
    if (pastHeader) {
        if (!m_consumer.putExtraField(position, text.toString(), reason))
            return fail(reason);
        return true;
    }
    if (column < 0) {
        if (m_plan.byName && !m_consumer.putExtraField(position, text.toString(), reason))
            return fail(reason);
        return true;
    }
    if (!m_consumer.putField(column, text.toString(), reason))
        return fail(reason);
    if (column == m_plan.cutColumn) { // the Paipai reader ignores fields after 版本
        m_recordCut = true;
        m_position = qMax(m_position, m_plan.columnCount);
    }
    return true;
}

bool ReadRun::beginRecord()
{
    m_begun = true;
    m_position = 0;
    m_recordCut = false;
    ++m_row;
    QString reason;
    return m_consumer.beginRecord(reason) || fail(reason);
}

// The bar counts records against the file's record total; the display is refreshed a few
// times a second, and the user may cancel then.
bool ReadRun::reportProgress(bool final)
{
    if (final)
        m_maximum = qMax(m_row, qint64(1));
    else if (m_row > m_maximum)
        m_maximum += ProgressStep; // lines that continue a short record made the count low
    if (!m_progress)
        return true;
    if (!final && m_sinceReport.isValid() && m_sinceReport.elapsed() < ProgressIntervalMs)
        return true;
    m_sinceReport.start();
    m_progress->setProgress(m_row, m_maximum);
    m_progress->setLabel(QCoreApplication::translate("CsvReader", "当前/总数：") + QString::number(m_row) + QLatin1Char('/')
                         + QString::number(m_maximum));
    return !m_progress->isCancelled() || fail(QCoreApplication::translate("CsvReader", "用户取消了操作"));
}

// The file's records, for the progress display: its lines after the header, cut as the reader
// cuts them, in a pass of its own over the file.
qint64 ReadRun::countRecords() const
{
    ShopTextStream stream(m_path);
    QString ignored;
    if (!stream.open(ignored))
        return ProgressStep;
    RecordLines lines = m_lines;
    qint64 count = 0;
    const auto onLine = [&count](QStringView) {
        ++count;
        return true;
    };
    QString block;
    while (stream.readBlock(block) && lines.feed(block, onLine)) {
    }
    lines.finish(onLine);
    return count - m_headerLines;
}

bool ReadRun::fail(const QString &reason)
{
    return failAt(m_row, reason);
}

bool ReadRun::failAt(qint64 row, const QString &reason)
{
    m_failure = CsvRowFailureMessage(m_path, row, reason);
    return false;
}

} // namespace

QString CsvRowFailureMessage(const QString &path, qint64 row, const QString &reason)
{
    return fileTitle(path) + QCoreApplication::translate("CsvReader", "出错行号：") + QString::number(row) + CrLf
           + QCoreApplication::translate("CsvReader", "错误信息：") + reason;
}

bool CsvReader::read(const QString &path, FormatCode &formatCode, CsvConsumer &consumer, ProgressSink *progress,
                     QString &error)
{
    ReadRun run(path, consumer, progress, m_fieldLengthLimit);
    const bool ok = run.run(formatCode, error);
    m_rowNumber = run.rowNumber();
    return ok;
}

namespace {

// The first line of a shop file; false when the file cannot be read.
bool readFirstLine(const QString &path, QString &line1)
{
    ShopTextStream stream(path);
    QString error;
    if (!stream.open(error))
        return false;
    QString text;
    if (!stream.readBlock(text) && !stream.error().isEmpty())
        return false;
    const qsizetype end = firstBreak(text);
    line1 = end < 0 ? text : text.left(end);
    return true;
}

bool namesPaipai(const QString &line1)
{
    return line1.contains(QString::fromUtf8("商品名称")) && line1.contains(QString::fromUtf8("版本"));
}

} // namespace

std::optional<FormatCode> DetectFormatOfFile(const QString &path)
{
    QString line1;
    if (!readFirstLine(path, line1))
        return std::nullopt;
    return namesPaipai(line1) ? FormatPaipai : FormatTaobao4;
}

std::optional<FormatCode> MarketplaceOfFile(const QString &path)
{
    QString line1;
    if (!readFirstLine(path, line1))
        return std::nullopt;
    if (namesPaipai(line1))
        return FormatPaipai;
    if (line1.contains(QString::fromUtf8("宝贝名称")) || line1.trimmed().startsWith(QLatin1String("version")))
        return FormatTaobao4;
    return std::nullopt;
}
