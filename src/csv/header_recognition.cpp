#include "header_recognition.h"

#include "shop_formats.h"
#include "store/item_tables.h"

#include <QHash>

namespace {

const QChar Tab(u'\t');

bool isTaobao(FormatCode formatCode)
{
    return formatCode != FormatPaipai && formatCode != FormatYoua;
}

bool isTaobao5Start(const QString &line1)
{
    return line1.contains(QLatin1String("version"));
}

QString utf8(const char *text) { return QString::fromUtf8(text); }

// Names that older writers give the columns: 4.x writers of 4.3 to 4.6, and 5.x line 3.
QString layoutNameOf(const QString &headerName)
{
    static const QHash<QString, QString> synonyms = {
        {utf8("发布时间"), utf8("开始时间")},
        {utf8("商户编码"), utf8("商家编码")},
        {utf8("邮费模板ID"), utf8("邮费模版ID")},
        {utf8("邮费模板"), utf8("邮费模版ID")},
        {utf8("用户名称"), utf8("账户名称")},
    };
    const QString name = StoreColumnOfHeaderName(headerName);
    return synonyms.value(name, name);
}

// The separator of a header line: TAB, or a comma when the line holds no TAB but a comma.
QChar headerSeparator(const QString &line)
{
    return !line.contains(Tab) && line.contains(QLatin1Char(',')) ? QChar(u',') : Tab;
}

// Maps header names to layout columns; a name the layout lacks, or one named twice, maps to -1.
QVector<int> columnsByName(const QStringList &headerNames, const QStringList &layoutNames, int &matched)
{
    QHash<QString, int> indexOf;
    for (int i = 0; i < layoutNames.size(); ++i)
        indexOf.insert(layoutNames[i].toLower(), i);
    QVector<int> columns;
    QVector<bool> taken(layoutNames.size(), false);
    matched = 0;
    for (const QString &name : headerNames) {
        const int column = indexOf.value(layoutNameOf(name).toLower(), -1);
        const bool fresh = column >= 0 && !taken[column];
        if (fresh) {
            taken[column] = true;
            ++matched;
        }
        columns << (fresh ? column : -1);
    }
    return columns;
}

QString firstUnknownName(const QStringList &headerNames, const QStringList &layoutNames)
{
    int matched = 0;
    const QVector<int> columns = columnsByName(headerNames, layoutNames, matched);
    const qsizetype at = columns.indexOf(-1);
    return at < 0 ? QString() : StoreColumnOfHeaderName(headerNames[at]);
}

// Most of the header's names are the layout's, or most of the layout's names are in the header
// (a file that adds many columns of its own).
bool mostlyMatched(int matched, int fieldCount, int layoutSize)
{
    return matched * 2 >= qMin(fieldCount, layoutSize);
}

// Takes the header by name when most of its names are the layout's.
bool planByName(HeaderPlan &plan, const QStringList &names, const QStringList &layoutNames, int layoutSize)
{
    int matched = 0;
    const QVector<int> columns = columnsByName(names, layoutNames, matched);
    if (!mostlyMatched(matched, int(names.size()), int(layoutNames.size())))
        return false;
    plan.byName = true;
    plan.names.clear();
    for (const QString &name : names)
        plan.names << name.trimmed();
    plan.columnCount = int(names.size());
    plan.columnOfPosition = columns;
    plan.extraBase = layoutSize;
    return true;
}

// Fields go to the layout's columns in order; a 4.x header without 闪电发货 lacks that column,
// so from the field after 保修 on every field moves one column on.
void planByPosition(HeaderPlan &plan, int columnCount, int skipAfter)
{
    const int shift = skipAfter >= 0 ? 1 : 0;
    plan.byName = false;
    plan.columnCount = columnCount;
    plan.columnOfPosition.resize(columnCount);
    for (int p = 0; p < columnCount; ++p)
        plan.columnOfPosition[p] = (shift && p > skipAfter) ? p + shift : p;
    plan.extraBase = columnCount + shift;
}

// The column counts of the layouts' known variants: a damaged header of one of these sizes is
// read by position. 4.x: 46, or 45 without 闪电发货 or in the variant ending 数字ID; 5.x: 41 as
// the layout gives it, 60 (2015), 63 (2016), 67 (later); Paipai up to 版本: 42, 43 with 市场价.
bool isKnownColumnCount(FormatCode formatCode, int count)
{
    switch (formatCode) {
    case FormatTaobao4: return count == 45 || count == 46;
    case FormatTaobao5: return count == 41 || count == 60 || count == 63 || count == 67;
    default: return count == 42 || count == 43;
    }
}

// A damaged header: by position when its size is a known variant's, else refused.
void planDamaged(HeaderRecognition &r, const QStringList &names, const QStringList &layoutNames, int count,
                 int skipAfter)
{
    if (isKnownColumnCount(r.plan.formatCode, count)) {
        planByPosition(r.plan, count, skipAfter);
        return;
    }
    r.verdict = HeaderVerdict::Unrecognised;
    r.firstUnknownName = firstUnknownName(names, layoutNames);
}

HeaderRecognition recognizeTaobao4(const QString &line1)
{
    HeaderRecognition r;
    const ShopLayout &layout = Taobao4Layout();
    r.plan.separator = headerSeparator(line1);
    const QStringList names = line1.split(r.plan.separator);
    if (!line1.contains(utf8("宝贝名称"))) {
        r.verdict = HeaderVerdict::NotTaobao;
        r.firstUnknownName = firstUnknownName(names, layout.columns);
        return r;
    }
    r.plan.formatCode = FormatTaobao4;
    if (!planByName(r.plan, names, layout.columns, int(layout.columns.size()))) {
        const int skipAfter = line1.contains(utf8("闪电发货")) ? -1 : int(layout.columns.indexOf(utf8("保修")));
        planDamaged(r, names, layout.columns, int(names.size()), skipAfter);
    }
    return r;
}

HeaderRecognition recognizeTaobao5(const QString &line2, const QString &line3)
{
    HeaderRecognition r;
    r.headerLines = 3;
    const ShopLayout &layout = Taobao5Layout();
    const QChar separator = headerSeparator(line2.contains(Tab) || !line3.contains(Tab) ? line2 : line3);
    r.plan.separator = separator;
    const QStringList english = line2.split(separator);
    const QStringList chinese = line3.split(separator);
    if (!line2.contains(QLatin1String("title")) && !line3.contains(utf8("宝贝名称"))) {
        r.verdict = HeaderVerdict::NotTaobao;
        r.firstUnknownName = firstUnknownName(english, layout.englishNames);
        return r;
    }
    const int size = int(layout.columns.size());
    r.plan.formatCode = FormatTaobao5;
    if (planByName(r.plan, english, layout.englishNames, size)) {
        if (chinese.size() == r.plan.names.size())
            for (const QString &label : chinese)
                r.plan.labels << label.trimmed();
    } else if (!planByName(r.plan, chinese, layout.columns, size)) {
        planDamaged(r, english, layout.englishNames, int(chinese.size()), -1);
    }
    return r;
}

// Paipai, and Youa on the same container: only the part of line 1 before 版本 counts, 版本 being
// the last field of a record.
HeaderRecognition recognizePaipai(FormatCode formatCode, const QString &line1)
{
    HeaderRecognition r;
    const ShopLayout &layout = LayoutOfFormat(formatCode);
    r.plan.separator = headerSeparator(line1);
    const qsizetype cut = line1.indexOf(utf8("版本"));
    QStringList names = (cut >= 0 ? line1.left(cut) : line1).split(r.plan.separator);
    if (cut >= 0)
        names.removeLast(); // the opening of the 版本 field, mapped below
    if (formatCode == FormatPaipai && !line1.contains(utf8("商品名称"))) {
        r.verdict = HeaderVerdict::NotPaipai;
        r.firstUnknownName = firstUnknownName(names, layout.columns);
        return r;
    }
    const int size = int(layout.columns.size());
    const int versionColumn = int(layout.columns.indexOf(utf8("版本")));
    r.plan.formatCode = formatCode;
    if (planByName(r.plan, names, layout.columns, size)) {
        if (cut >= 0) {
            r.plan.columnOfPosition << (r.plan.columnOfPosition.contains(versionColumn) ? -1 : versionColumn);
            ++r.plan.columnCount;
        }
    } else {
        planDamaged(r, names, layout.columns, int(names.size()) + (cut >= 0 ? 1 : 0), -1);
    }
    r.plan.cutColumn = versionColumn;
    return r;
}

} // namespace

int HeaderLinesNeeded(FormatCode requestedFormat, const QString &line1)
{
    return isTaobao(requestedFormat) && isTaobao5Start(line1) ? 3 : 1;
}

HeaderRecognition RecognizeHeader(FormatCode requestedFormat, const QStringList &lines)
{
    const QString line1 = lines.value(0);
    if (!isTaobao(requestedFormat))
        return recognizePaipai(requestedFormat, line1);
    if (isTaobao5Start(line1))
        return recognizeTaobao5(lines.value(1), lines.value(2));
    return recognizeTaobao4(line1);
}
