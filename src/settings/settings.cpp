/*
 * Loads and saves the program's settings.ini and its list files in one folder. Live keys are
 * declared as tables that tie a section and key name to a SettingsRecord member, so one table
 * drives both reading into m_record and writing back. At start-up, loadAll walks a fixed sequence
 * of steps. They read live sections, store other keys by lower-cased id in m_inactive with a typed
 * fallback, and load list files into m_lists. Every save goes through rewrite, which reads the
 * current file, changes only the keys given and replaces the file whole.
 */
#include "settings.h"

#include "base/ansi_text.h"
#include "settings/ini_file.h"
#include "settings/list_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <variant>
#include <vector>

namespace {

// ---- Values ----------------------------------------------------------------------------

bool allOf(QStringView text, bool (*accept)(QChar))
{
    for (QChar c : text) {
        if (!accept(c))
            return false;
    }
    // Empty text is rejected, so an empty or sign-only value is no number.
    return !text.isEmpty();
}

bool isDecimalDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isHexDigit(QChar c)
{
    return isDecimalDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// Decimal, or hexadecimal after "0x"/"0X" (up to 32 bits); nothing else is a whole number.
std::optional<int> parseInt(const QString &text)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QStringView digits = QStringView(text).mid(2);
        // Only hex digits pass allOf. Values up to 0xFFFFFFFF are kept as their 32 bits, so
        // "0xFFFFFFFF" reads as -1.
        const qulonglong value = allOf(digits, isHexDigit) ? digits.toULongLong(&ok, 16) : 0;
        if (ok && value <= 0xFFFFFFFFull)
            return static_cast<int>(static_cast<quint32>(value));
        return std::nullopt;
    }
    // One leading sign is skipped for the digit check only, then the whole text, sign included, is
    // converted. "-12" gives -12, while "12abc", "1.5" and "99999999999" (beyond int) give no
    // value.
    const QStringView unsigned_ = QStringView(text).mid(text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0);
    const qlonglong value = allOf(unsigned_, isDecimalDigit) ? text.toLongLong(&ok, 10) : 0;
    if (ok && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
        return static_cast<int>(value);
    return std::nullopt;
}

int readInt(const IniFile &ini, const QString &section, const QString &key, int fallback)
{
    return parseInt(ini.value(section, key)).value_or(fallback);
}

bool readBool(const IniFile &ini, const QString &section, const QString &key, bool fallback)
{
    const std::optional<int> value = parseInt(ini.value(section, key));
    // Any non-zero integer is true and "0" false; words such as "true" are no integer and give the
    // fallback.
    return value ? *value != 0 : fallback;
}

QString readString(const IniFile &ini, const QString &section, const QString &key, const QString &fallback)
{
    const QString value = ini.value(section, key);
    // Only a null value gives the fallback; IniFile::value returns null for a missing section or
    // key.
    return value.isNull() ? fallback : value;
}

double readNumber(const IniFile &ini, const QString &section, const QString &key, double fallback)
{
    bool ok = false;
    const double value = ini.value(section, key).toDouble(&ok);
    // A missing key reads as a null string, which does not convert, so it too gives the fallback.
    return ok ? value : fallback;
}

// ---- Live sections, in the order a save writes them ------------------------------------

using Field = std::variant<int SettingsRecord::*, bool SettingsRecord::*, QString SettingsRecord::*>;

// One live key: the section it is written under and the record member it is read into and written
// from. The member pointer's type picks int, bool or string handling.
struct LiveKey
{
    const char *section; // the name the key is written under
    const char *name;
    Field field;
};

// Stringizes the member name, so each key is written under exactly its field's name, e.g.
// ConnString=….
#define ROWSHIFT_KEY(section, name) LiveKey{section, #name, &SettingsRecord::name}

const std::vector<LiveKey> &connSetKeys()
{
    static const std::vector<LiveKey> keys = {
        ROWSHIFT_KEY("ConnSet", ConnString),
        ROWSHIFT_KEY("ConnSet", ConnFile),
        ROWSHIFT_KEY("ConnSet", ConnSelect),
    };
    return keys;
}

const std::vector<LiveKey> &exportKeys()
{
    // IniFile matches section names without regard to case, so "ExPORT" and "EXPORT" keys land in
    // one section. A save that finds neither adds the section under the spelling of the first key
    // written.
    static const std::vector<LiveKey> keys = {
        ROWSHIFT_KEY("ExPORT", ExportPageIndex),
        ROWSHIFT_KEY("ExPORT", ExportDirPageIndex),
        ROWSHIFT_KEY("EXPORT", ExFilePath),
        ROWSHIFT_KEY("EXPORT", ExFileName),
        ROWSHIFT_KEY("EXPORT", ExFormat),
        ROWSHIFT_KEY("EXPORT", ExRange),
        ROWSHIFT_KEY("EXPORT", ExImageCheck),
        ROWSHIFT_KEY("EXPORT", ExImageDir),
        ROWSHIFT_KEY("EXPORT", ExDirName),
        ROWSHIFT_KEY("EXPORT", ExDir_SubPreDef),
        ROWSHIFT_KEY("EXPORT", ExDir_SubSufDef),
        ROWSHIFT_KEY("EXPORT", ExDir_ImageDir),
        ROWSHIFT_KEY("EXPORT", ExDir_Type),
        ROWSHIFT_KEY("EXPORT", ExDir_Range),
        ROWSHIFT_KEY("EXPORT", ExDir_ImageDirSame),
        ROWSHIFT_KEY("EXPORT", ExDir_ImageDirFix),
        ROWSHIFT_KEY("EXPORT", ExDir_ImageDirGiven),
        ROWSHIFT_KEY("EXPORT", ExDir_ImageCheck),
        ROWSHIFT_KEY("EXPORT", ExImageBaseUrl),
        ROWSHIFT_KEY("EXPORT", ExVendor),
        ROWSHIFT_KEY("EXPORT", ExHandleFromCode),
        ROWSHIFT_KEY("EXPORT", ExFitPictures),
    };
    return keys;
}

// The import dialog reads its first seven keys under "ImPORT"; one section either way.
const std::vector<LiveKey> &importKeys()
{
    static const std::vector<LiveKey> keys = {
        ROWSHIFT_KEY("IMPORT", ImportPageIndex),
        ROWSHIFT_KEY("IMPORT", ImportDirPageIndex),
        ROWSHIFT_KEY("IMPORT", ImRepCat),
        ROWSHIFT_KEY("IMPORT", ImCatSel),
        ROWSHIFT_KEY("IMPORT", ImFileName),
        ROWSHIFT_KEY("IMPORT", ImImageCheck),
        ROWSHIFT_KEY("IMPORT", ImImageDir),
        ROWSHIFT_KEY("IMPORT", ImDirName),
        ROWSHIFT_KEY("IMPORT", ImDir_SubPreDef),
        ROWSHIFT_KEY("IMPORT", ImDir_SubSufDef),
        ROWSHIFT_KEY("IMPORT", ImDir_ImageDir),
        ROWSHIFT_KEY("IMPORT", ImDir_CatSel),
        ROWSHIFT_KEY("IMPORT", ImDir_Range),
        ROWSHIFT_KEY("IMPORT", ImDir_CatRep),
        ROWSHIFT_KEY("IMPORT", ImDir_ImageDirSame),
        ROWSHIFT_KEY("IMPORT", ImDir_ImageDirFix),
        ROWSHIFT_KEY("IMPORT", ImDir_ImageDirGiven),
        ROWSHIFT_KEY("IMPORT", ImDir_ImageCheck),
    };
    return keys;
}

const std::vector<LiveKey> &interfaceKeys()
{
    static const std::vector<LiveKey> keys = {
        ROWSHIFT_KEY("Interface", Language),
    };
    return keys;
}

#undef ROWSHIFT_KEY

const std::vector<LiveKey> &liveKeys(SettingsSection section)
{
    // All has no table of its own: loading all goes through loadAll and saving all is refused, so
    // it maps to an empty list.
    static const std::vector<LiveKey> none;
    switch (section) {
    case SettingsSection::ConnSet: return connSetKeys();
    case SettingsSection::EXPORT: return exportKeys();
    case SettingsSection::IMPORT: return importKeys();
    case SettingsSection::Interface: return interfaceKeys();
    case SettingsSection::All: break;
    }
    return none;
}

template<typename... Ts>
struct Overloaded : Ts... { using Ts::operator()...; };
template<typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

QString fieldText(const SettingsRecord &record, const Field &field)
{
    // Booleans are written as "1" and "0", integers that readBool accepts back.
    return std::visit(Overloaded{
        [&](int SettingsRecord::*member) { return QString::number(record.*member); },
        [&](bool SettingsRecord::*member) { return record.*member ? QStringLiteral("1") : QStringLiteral("0"); },
        [&](QString SettingsRecord::*member) { return record.*member; },
    }, field);
}

void readField(const IniFile &ini, const LiveKey &key, SettingsRecord &record)
{
    // A default-constructed record supplies each key's fallback, so a missing or unreadable key
    // resets the member to its default rather than leaving the previous value.
    static const SettingsRecord defaults;
    const QString section = QLatin1String(key.section);
    const QString name = QLatin1String(key.name);
    std::visit(Overloaded{
        [&](int SettingsRecord::*member) { record.*member = readInt(ini, section, name, defaults.*member); },
        [&](bool SettingsRecord::*member) { record.*member = readBool(ini, section, name, defaults.*member); },
        [&](QString SettingsRecord::*member) { record.*member = readString(ini, section, name, defaults.*member); },
    }, key.field);
}

// ---- The start-up read ----------------------------------------------------------------

struct InactiveKey
{
    const char *name;
    QVariant fallback; // its type is the key's kind: int, bool, double or QString
};

struct KeyGroup
{
    const char *section;
    std::vector<InactiveKey> keys;
};

struct StartupStep
{
    // A step reads a live section, inactive key groups, list files, or a mix of these, in that
    // order within the step.
    std::optional<SettingsSection> live;
    std::vector<KeyGroup> groups;
    QStringList lists;
};

// Many flag keys with one shared bool fallback.
std::vector<InactiveKey> flags(std::initializer_list<const char *> names, bool fallback)
{
    std::vector<InactiveKey> keys;
    for (const char *name : names)
        keys.push_back({name, fallback});
    return keys;
}

// Key names that the old program read with a trailing blank ("SaleNumber ", "WelcomeNotice ",
// "DelDXX ") are matched trimmed, as the file holds them.
std::vector<StartupStep> startupSteps(const QString &programFolder)
{
    using namespace ListFiles;
    const std::vector<InactiveKey> imageTypes = {
        {"jpg", true}, {"jpeg", true}, {"gif", true}, {"bmp", true}, {"png", true}, {"none", true}};
    const std::vector<InactiveKey> imageProperties = {{"src", true}, {"background", true}};
    // e.g. withRange("DownLoadImageRange", 2) gives the int key DownLoadImageRange with fallback
    // 2, followed by the six image-type flags, each defaulting to true.
    auto withRange = [&](const char *rangeKey, int range) {
        std::vector<InactiveKey> keys = {{rangeKey, range}};
        keys.insert(keys.end(), imageTypes.begin(), imageTypes.end());
        return keys;
    };
    std::vector<InactiveKey> descEdit = flags({"DelDXX", "DelQBJ", "DelKG", "DelHH", "DelYM", "PTDXX", "PTKG",
        "PTHH", "PTQBJ", "QSTZDXX", "QSTZQBJ", "QSTZKG", "QSTZHH", "QSTZYM", "JSTZDXX", "JSTZQBJ", "JSTZKG",
        "JSTZHH", "JSTZYM"}, false);
    descEdit.insert(descEdit.end(), {{"DelStart", true}, {"DelEnd", false}, {"AddStart", true},
                                     {"AddEnd", false}, {"DescEditMode", 0}});

    // The order here is the order keys and lists are read; a list that fails to load stops
    // loadAll, so later steps stay unread.
    return {
        {SettingsSection::ConnSet, {}, {}},
        {{}, {{"CLOSEINFO", {{"MinWhenClose", false}, {"noticeagain", true}}}}, {}},
        {{}, {{"BEFOREINFO", {{"DownLoadMode", false}}}}, {}},
        {{}, {{"SAVEFILE", {{"SaveFilePath", QString()}}}}, {}},
        {{}, {{"USERDEFINE", {{"UserDetail", 0}, {"ValiDate", 0}, {"ShipCost", 0}, {"PostalCost", 10.0},
                              {"ExpressCost", 10.0}, {"EMSCost", 20.0}}}}, {}},
        {{}, {{"SAVEIMAGE", {{"DescImagePath", programFolder}, {"DescImagefolderSelect", 0},
                             {"DescImagefolder", QString()}, {"ImageSubfolder", 0}}}}, {}},
        {{}, {{"DownLoadImageType", withRange("DownLoadImageRange", 2)},
              {"DownLoadImageProperty", imageProperties}}, {ImageFilterList}},
        {{}, {{"DeleteImageType", withRange("DeleteImageRange", 0)},
              {"DeleteImageProperty", imageProperties}}, {ImageDeleteList}},
        {{}, {{"PRICE", {{"PriceOperate", 0}, {"NormalPrice", 0.0}, {"PriceRange", 0}}}}, {PriceFilterList}},
        {{}, {{"SALEPRICE", {{"SalePriceOperate", 0}, {"SalePrice", 0.0}, {"SalePriceRange", 0}}}},
         {SalePriceFilterList}},
        {{}, {{"NUMBER", {{"NumberOperate", 0}, {"NormalNumber", 0}, {"NumberRange", 0}}}}, {NumberFilterList}},
        {{}, {{"SALENUMBER", {{"SaleNumberOperate", 0}, {"SaleNumber", 0}, {"SaleNumberRange", 0}}}},
         {SaleNumberFilterList}},
        {{}, {}, {AddressList}},
        {{}, {{"WELCOME", {{"WelcomeNotice", true}}}}, {}},
        {{}, {{"TOPAPP", {{"App_Key", QString()}, {"App_Secret", QString()}}}}, {}},
        {{}, {{"ReplaceOption", {{"ReplaceType", 0}, {"ReplaceAddr", QString()}}}}, {}},
        {{}, {{"DESCEDIT", descEdit}},
         {PT1ReplaceList, PT2ReplaceList, TZ1ReplaceList, TZ2ReplaceList, TZ3ReplaceList, DelContentList,
          AddContentList, NewContentList, ZZ1ReplaceList, ZZ2ReplaceList}},
        {{}, {{"SaleOption", {{"SaleImageMode", 0}}}}, {}},
        {{}, {{"DescOption", {{"DeleteImageLink", false}}}}, {}},
        {{}, {{"OtherINFO", {{"TBVersion", 0}, {"SoftUpdate", 0}}}, {"CLOSEINFO", {{"MinWhenClose", false}}}}, {}},
        {{}, {{"RENAMEIMAGE", {{"ImageNominate", 0}, {"ImageCharReplace", false}}}},
         {ImageChar1List, ImageChar2List}},
        {SettingsSection::EXPORT, {}, {}},
        {SettingsSection::IMPORT, {}, {}},
        {{}, {{"UPDATEINFO", {{"FinishTask", 0}, {"LapseTips", true}, {"LapseTime", 10}, {"StartPage", 1},
                              {"EndPage", 100000}, {"PageNum", 40}, {"DBListThreadNum", 5}, {"DBThreadNum", 5},
                              {"ListError", 1}, {"BabyError", 1}, {"PageTimeout", 10}, {"ImageTimeout", 30},
                              {"ClearMessForNum", 40}, {"DownMessage", 0}, {"MessAll", true},
                              {"IsSalePros", true}, {"Isproperty", true}, {"ForceIndex", 2},
                              {"DownLoadImageMode", 0}, {"RealTimeDisplay", true}, {"ImageDirName", 0},
                              {"DownLoadImage", true}, {"ReplaceImage", true}, {"FailDownLoad", 3},
                              {"RepeatTimes", 1}, {"DeleteHtml", true}, {"TryRepeatTimes", 1},
                              {"TryDeleteHtml", true}}}}, {}},
    };
}

QVariant readInactive(const IniFile &ini, const QString &section, const InactiveKey &key)
{
    const QString name = QLatin1String(key.name);
    // The fallback's stored type picks the reader. {"PostalCost", 10.0} is read as a double and
    // {"PageNum", 40} as an int. Anything not bool, int or double, such as a QString fallback, is
    // read as a string.
    switch (key.fallback.typeId()) {
    case QMetaType::Bool: return readBool(ini, section, name, key.fallback.toBool());
    case QMetaType::Int: return readInt(ini, section, name, key.fallback.toInt());
    case QMetaType::Double: return readNumber(ini, section, name, key.fallback.toDouble());
    default: return readString(ini, section, name, key.fallback.toString());
    }
}

QString inactiveId(const QString &section, const QString &key)
{
    // Trimmed and lower-cased, so "UPDATEINFO"/"PageNum" and "updateinfo"/"pagenum " share the id
    // "updateinfo/pagenum".
    return section.trimmed().toLower() + QLatin1Char('/') + key.trimmed().toLower();
}

// Read-only as the Windows attribute means it: no write permission for the owner either,
// which holds also for a process that may write anything (root).
bool isReadOnly(const QFileInfo &info)
{
    return !info.isWritable() || !info.permission(QFileDevice::WriteOwner);
}

} // namespace

Settings::Settings(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
}

Settings::~Settings() = default;

QString Settings::SettingsFolder(bool create) const
{
    // mkpath's result is not checked here; rewrite checks afterwards that the folder exists.
    if (create)
        QDir().mkpath(m_folder);
    return m_folder;
}

QString Settings::SettingsFilePath(bool create) const
{
    return SettingsFolder(create) + QStringLiteral("/settings.ini");
}

QString Settings::ListFilePath(const QString &fileName) const
{
    return SettingsFolder(false) + QLatin1Char('/') + fileName;
}

bool Settings::openForReading(QFile &file)
{
    return file.open(QIODevice::ReadOnly);
}

bool Settings::fail(const QString &message)
{
    // Keeps the message in m_error and returns false, so failing paths can end with return
    // fail(...).
    m_error = message;
    return false;
}

bool Settings::LoadListFile(const QString &path, QStringList &list)
{
    // Cleared first, so a missing file and a failed read both leave the list empty.
    list.clear();
    if (!QFileInfo(path).isFile())
        return true; // missing, or a folder of that name
    QFile file(path);
    if (!openForReading(file))
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // A read error during readAll is caught here rather than accepting a partial list.
    if (file.error() != QFileDevice::NoError)
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    list = ListFiles::splitLines(AnsiText::decodeForeign(bytes));
    return true;
}

// A missing file reads as an empty one; a file that exists but cannot be read is an error.
bool Settings::readSettingsFile(IniFile &ini)
{
    const QString path = SettingsFilePath(false);
    // Reset first, so a failed read hands back an empty file rather than an earlier one.
    ini = IniFile();
    if (!QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (!openForReading(file))
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    ini = IniFile::fromBytes(bytes);
    return true;
}

void Settings::readLiveSection(const IniFile &ini, SettingsSection section)
{
    for (const LiveKey &key : liveKeys(section))
        readField(ini, key, m_record);
}

bool Settings::LoadSettings(SettingsSection section)
{
    // All goes through loadAll; any other section re-reads the file and updates only that
    // section's members of m_record.
    if (section == SettingsSection::All)
        return loadAll();
    IniFile ini;
    if (!readSettingsFile(ini))
        return false;
    readLiveSection(ini, section);
    return true;
}

bool Settings::loadListStep(const QString &fileName)
{
    // operator[] adds the entry before loading, so m_lists gains an entry, empty if need be, for
    // each list the start-up read reaches.
    QStringList &list = m_lists[fileName];
    return LoadListFile(ListFilePath(fileName), list);
}

bool Settings::loadAll()
{
    IniFile ini;
    if (!readSettingsFile(ini))
        return false;
    // The parent of the settings folder, e.g. /app for /app/config, used as the fallback for
    // DescImagePath.
    const QString programFolder = QFileInfo(m_folder).absolutePath();
    for (const StartupStep &step : startupSteps(programFolder)) {
        if (step.live)
            readLiveSection(ini, *step.live);
        for (const KeyGroup &group : step.groups) {
            const QString section = QLatin1String(group.section);
            // insert overwrites, so a key listed in two steps, like CLOSEINFO/MinWhenClose, keeps
            // the value read last.
            for (const InactiveKey &key : group.keys)
                m_inactive.insert(inactiveId(section, QLatin1String(key.name)), readInactive(ini, section, key));
        }
        for (const QString &fileName : step.lists) {
            if (!loadListStep(fileName))
                return false;
        }
    }
    return true;
}

QVariant Settings::inactiveValue(const QString &section, const QString &key) const
{
    // An id that loadAll never read gives an invalid QVariant.
    return m_inactive.value(inactiveId(section, key));
}

bool Settings::SaveSettings(SettingsSection section)
{
    // Saving All is refused as an error rather than writing every live section.
    if (section == SettingsSection::All)
        return fail(QStringLiteral("SaveSettings writes one section at a time"));
    // Only this section's keys are set, each taking its text from m_record; every other line of
    // the file is kept as read.
    return rewrite([this, section](IniFile &ini) {
        for (const LiveKey &key : liveKeys(section))
            ini.setValue(QLatin1String(key.section), QLatin1String(key.name), fieldText(m_record, key.field));
    });
}

QString Settings::value(const QString &section, const QString &key)
{
    IniFile ini;
    // Reads the file afresh on each call; an unreadable file gives a null string, as a missing key
    // does.
    return readSettingsFile(ini) ? ini.value(section, key) : QString();
}

bool Settings::SaveValues(const QString &section, const QVector<QPair<QString, QString>> &values)
{
    // Values are written as the given text, quoted by IniFile where needed; keys not yet present
    // are appended to their section.
    return rewrite([&](IniFile &ini) {
        for (const auto &[key, text] : values)
            ini.setValue(section, key, text);
    });
}

bool Settings::rewrite(const std::function<void(IniFile &)> &change)
{
    // Checks come before any read or write. The folder must exist after mkpath and be writable,
    // and the file, if present, must be a writable regular file.
    const QString folder = SettingsFolder(true);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return fail(QStringLiteral("cannot create ") + QDir::toNativeSeparators(folder));
    if (isReadOnly(folderInfo))
        return fail(QDir::toNativeSeparators(folder) + QStringLiteral(" is read-only"));

    const QString path = SettingsFilePath(false);
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(" is not a file"));
    if (info.exists() && isReadOnly(info))
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(" is read-only"));
    IniFile ini;
    if (!readSettingsFile(ini))
        return false; // never replace a file whose other sections could not be read

    // The change works on the file as just read, so keys saved by other calls since start-up are
    // kept.
    change(ini);

    // QSaveFile writes to a temporary file and replaces settings.ini only on commit, so a failure
    // leaves the old file whole.
    QSaveFile file(path);
    const QByteArray bytes = ini.toBytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString());
    return true;
}
