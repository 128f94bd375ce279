/*
 * Loads the seller's forbidden-word and shop-domain lists from the settings folder, falling back
 * to the built-in starter entries. When a list file does not exist, the starter entries are used
 * and, if the folder can be made, written out behind a comment line for the seller to edit. An
 * existing file is read and split into entries. After loading, domains are lower-cased and
 * stripped of leading dots, so the link check can compare hosts directly.
 */
#include "check_lists.h"

#include "base/ansi_text.h"
#include "settings/list_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Absolute terms the advertising law forbids in listings (最, 第一, 国家级, ...).
const char *const kStarterWords[] = {
    "最", "最佳", "最好", "最优", "最高", "最低", "最大", "最新", "最先进", "最便宜", "最低价", "最受欢迎",
    "最流行", "最时尚", "最顶级", "第一", "全网第一", "销量第一", "排名第一", "中国第一", "全国第一", "第一品牌",
    "唯一", "独一无二", "国家级", "世界级", "全球级", "顶级", "顶尖", "尖端", "极品", "极致", "极佳", "绝佳",
    "绝对", "终极", "首个", "首选", "首家", "独家", "史无前例", "前无古人", "万能", "永久", "无敌", "至尊",
    "巅峰", "王牌", "领袖品牌", "世界领先", "遥遥领先", "NO.1", "TOP1"};

// Marketplaces and shop systems other than the one a listing is for.
const char *const kStarterDomains[] = {
    "taobao.com", "tmall.com", "jd.com", "pinduoduo.com", "yangkeduo.com", "1688.com", "alibaba.com",
    "vip.com", "suning.com", "dangdang.com", "amazon.cn", "weidian.com", "youzan.com", "koudaitong.com",
    "mogujie.com", "meilishuo.com", "paipai.com", "yhd.com", "kaola.com", "douyin.com", "kuaishou.com",
    "xiaohongshu.com"};

// Turns a built-in UTF-8 table into a list, keeping its order.
template <size_t N>
QStringList listOf(const char *const (&entries)[N])
{
    QStringList list;
    for (const char *entry : entries)
        list << QString::fromUtf8(entry);
    return list;
}

QStringList entriesOf(const QString &text)
{
    QStringList entries;
    for (const QString &line : ListFiles::splitLines(text)) {
        const QString entry = line.trimmed();
        // Blanks are trimmed before the test, so an indented "#" line is still treated as a
        // comment.
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            entries << entry;
    }
    return entries;
}

QString starterFileText(const QStringList &entries, const QString &comment)
{
    // The comment line comes first so that reading the file back skips it; every line ends in
    // CRLF.
    return QStringLiteral("# ") + comment + QStringLiteral("\r\n") + entries.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n");
}

// The entries of one list file; a missing file is written with the starter entries first.
bool loadList(const QString &folder, const QString &fileName, const QStringList &starter, const QString &comment,
              QStringList &entries, QString &error)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!QFileInfo::exists(path)) {
        entries = starter;
        // The write's result is ignored: the starter entries are already in place, so a missing
        // file never produces an error.
        if (QDir().mkpath(folder))
            AnsiText::writeFile(path, starterFileText(starter, comment)); // a read-only folder keeps the starter
        return true;
    }
    QString text;
    if (!AnsiText::readForeignFile(path, &text, &error))
        return false;
    entries = entriesOf(text);
    return true;
}

} // namespace

CheckLists CheckLists::starter()
{
    return {listOf(kStarterWords), listOf(kStarterDomains)};
}

bool CheckLists::load(const QString &settingsFolder, CheckLists &lists, QString &error)
{
    const CheckLists shipped = starter();
    // The forbidden words load first. If they fail, the domain file is not read and error holds
    // that first failure.
    if (!loadList(settingsFolder, ForbiddenWordFile, shipped.forbiddenWords,
                  QStringLiteral("Words a title or description must not hold, one per line"), lists.forbiddenWords,
                  error)
        || !loadList(settingsFolder, ShopDomainFile, shipped.shopDomains,
                     QStringLiteral("Domains of other shops a description must not link to, one per line"),
                     lists.shopDomains, error))
        return false;
    // Example: ".Taobao.com" becomes "taobao.com", which the host comparison then matches as a
    // suffix after a dot.
    for (QString &domain : lists.shopDomains) {
        domain = domain.toLower();
        while (domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
    }
    return true;
}
