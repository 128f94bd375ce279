/*
 * Holds the main window's command table and turns it into QActions. makeCommands lists every
 * command once, with its untranslated caption and hint marked for extraction; MainCommands builds
 * that list on first use and keeps it. Several commands share a key, so EffectiveShortcut settles
 * which one gets it. CreateCommandActions then gives each action its translated texts, its settled
 * key and its enabled flag.
 */
#include "app/main_window/main_commands.h"

#include <QAction>
#include <QCoreApplication>

namespace {

CommandDef command(const char *name, const char *caption, const char *shortcut, bool acts = true,
                   const char *hint = "", bool enabled = true)
{
    // Texts come in as UTF-8 byte strings and the shortcut is parsed in PortableText form. An
    // empty string gives an empty key sequence, which means no key.
    return {QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(hint),
            QKeySequence(QString::fromUtf8(shortcut), QKeySequence::PortableText), acts, enabled};
}

QVector<CommandDef> makeCommands()
{
    // Names the acts argument of the commands that do nothing.
    constexpr bool nothing = false;
    return {
        command("actCatAdd", QT_TRANSLATE_NOOP("MainCommands", "添加(&A)"), "Alt+A", true, QT_TRANSLATE_NOOP("MainCommands", "添加分类")),
        command("ActCatEdit", QT_TRANSLATE_NOOP("MainCommands", "修改(&E)"), "F2", true, QT_TRANSLATE_NOOP("MainCommands", "修改分类")),
        command("ActCatCopy", QT_TRANSLATE_NOOP("MainCommands", "复制(&C)"), "Alt+C", true, QT_TRANSLATE_NOOP("MainCommands", "复制分类")),
        command("ActCatDel", QT_TRANSLATE_NOOP("MainCommands", "删除(&D)"), "Alt+D", true, QT_TRANSLATE_NOOP("MainCommands", "删除分类")),
        command("actCheckDelete", QT_TRANSLATE_NOOP("MainCommands", "删除勾选的数据(&K)"), "Ctrl+K", nothing),
        command("actExportDat", QT_TRANSLATE_NOOP("MainCommands", "导出数据(&D)"), "Ctrl+D"),
        command("actImportTB", QT_TRANSLATE_NOOP("MainCommands", "导入淘宝CSV文件(&B)"), "Ctrl+B"),
        command("actImportPP", QT_TRANSLATE_NOOP("MainCommands", "导入拍拍CSV文件(&P)"), "Ctrl+P"),
        // Youa files are not offered: the command and its entries are disabled.
        command("actImportYA", QT_TRANSLATE_NOOP("MainCommands", "导入有啊CSV文件(&Y)"), "Ctrl+S", nothing, "", false),
        command("actSelectAll", QT_TRANSLATE_NOOP("MainCommands", "全选(&A)"), "Ctrl+A"),
        command("actCheck", QT_TRANSLATE_NOOP("MainCommands", "勾选(&O)"), "Ctrl+O"),
        command("actCanCheck", QT_TRANSLATE_NOOP("MainCommands", "取消勾选(&U)"), "Ctrl+U"),
        command("actRevCheck", QT_TRANSLATE_NOOP("MainCommands", "反向勾选(&U)"), "Space"),
        command("actCanAllCheck", QT_TRANSLATE_NOOP("MainCommands", "取消所有勾选(&I)"), "Ctrl+I"),
        command("ActCatChild", QT_TRANSLATE_NOOP("MainCommands", "添加子分类(&Z)"), "Alt+Z", true, QT_TRANSLATE_NOOP("MainCommands", "添加子分类")),
        command("ActOption", QT_TRANSLATE_NOOP("MainCommands", "选项(&O)"), "Ctrl+O", nothing),
        command("actImportES", QT_TRANSLATE_NOOP("MainCommands", "导入EcShop数据文件(&E)"), "Ctrl+E", nothing),
        command("actExit", QT_TRANSLATE_NOOP("MainCommands", "&X退出"), ""),
        command("actMini", QT_TRANSLATE_NOOP("MainCommands", "&M最小化"), ""),
        command("ActSetDb", QT_TRANSLATE_NOOP("MainCommands", "数据库配置(&S)"), "Ctrl+S"),
        command("ActDbBak", QT_TRANSLATE_NOOP("MainCommands", "备份数据库(&B)"), "Ctrl+B", nothing),
        command("ActDbRes", QT_TRANSLATE_NOOP("MainCommands", "还原数据库(&R)"), "", nothing),
        command("ActAbout", QT_TRANSLATE_NOOP("MainCommands", "关于(&A)..."), ""),
        command("ActSysExit", QT_TRANSLATE_NOOP("MainCommands", "退出(&X)"), "Ctrl+Q"), // the desktop's Quit key
        command("actRefreshData", QT_TRANSLATE_NOOP("MainCommands", "&R刷新数据"), ""),
        command("actMode", QT_TRANSLATE_NOOP("MainCommands", "&M编辑模式"), "", nothing),
        command("actWinCut", QT_TRANSLATE_NOOP("MainCommands", "剪切(&X)"), "Ctrl+X", nothing),
        command("actWinCopy", QT_TRANSLATE_NOOP("MainCommands", "复制(&C)"), "Ctrl+C", nothing),
        command("actWinPaste", QT_TRANSLATE_NOOP("MainCommands", "粘帖(&P)"), "Ctrl+V", nothing),
        command("actWinDelete", QT_TRANSLATE_NOOP("MainCommands", "删除(&D)"), "Del", nothing),
        command("actWinSelAll", QT_TRANSLATE_NOOP("MainCommands", "全选(&A)"), "Ctrl+A", nothing),
        command("actExportDIM", QT_TRANSLATE_NOOP("MainCommands", "导出信息(&E)"), "Ctrl+E", nothing, "", false),
        command("actClearDIM", QT_TRANSLATE_NOOP("MainCommands", "清空信息(&L)"), "Ctrl+L", nothing, "", false),
        command("actAllClearDIM", QT_TRANSLATE_NOOP("MainCommands", "全部清空(&R)"), "Ctrl+R", nothing, "", false),
        command("actBrowseTB", QT_TRANSLATE_NOOP("MainCommands", "浏览淘宝数据(&L)"), "Ctrl+L"),
        command("actBrowsePP", QT_TRANSLATE_NOOP("MainCommands", "浏览拍拍数据(&R)"), "Ctrl+R"),
        command("actBrowseYA", QT_TRANSLATE_NOOP("MainCommands", "浏览有啊数据(&Y)"), "Ctrl+Y", nothing, "", false),
        command("actBrowseBase", QT_TRANSLATE_NOOP("MainCommands", "浏览通用数据格式(&U)"), "Ctrl+U"),
        command("ActHelp", QT_TRANSLATE_NOOP("MainCommands", "使用帮助(&H)"), ""),
        command("actSys", QT_TRANSLATE_NOOP("MainCommands", "系统(&S)"), "", nothing),
        command("actOper", QT_TRANSLATE_NOOP("MainCommands", "操作(&O)"), "", nothing),
        command("actRedact", QT_TRANSLATE_NOOP("MainCommands", "编辑(&E)"), "", nothing),
        command("actView", QT_TRANSLATE_NOOP("MainCommands", "视图(&V)"), "", nothing),
        command("actTool", QT_TRANSLATE_NOOP("MainCommands", "工具(&T)"), "", nothing),
        command("actMenuHelp", QT_TRANSLATE_NOOP("MainCommands", "帮助(&H)"), "", nothing),
        command("ActUpdate", QT_TRANSLATE_NOOP("MainCommands", "软件升级(&C)"), ""),
        command("ActWebsite", QT_TRANSLATE_NOOP("MainCommands", "访问岚石网站"), ""),
        command("ActCatClear", QT_TRANSLATE_NOOP("MainCommands", "清空数据(&Q)"), "Alt+Q", true, QT_TRANSLATE_NOOP("MainCommands", "清空数据")),
    };
}

} // namespace

const QVector<CommandDef> &MainCommands()
{
    // Built once, on the first call, and kept for the program's life, so addresses into it stay
    // valid for EffectiveShortcut's comparison.
    static const QVector<CommandDef> commands = makeCommands();
    return commands;
}

QKeySequence EffectiveShortcut(const QString &commandName)
{
    const QVector<CommandDef> &commands = MainCommands();
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const CommandDef &c) { return c.name == commandName; });
    // An unknown name, or a command without a key, gets no key.
    if (it == commands.end() || it->shortcut.isEmpty())
        return QKeySequence();
    const CommandDef *owner = nullptr;
    // The owner of a key is the first command that has it, replaced once by the first later one
    // that acts if the first does not. Ctrl+S: actImportYA does nothing and ActSetDb acts, so
    // ActSetDb owns it. Ctrl+U: actCanCheck and actBrowseBase both act, so actCanCheck keeps it.
    // Ctrl+E: neither actImportES nor actExportDIM acts, so actImportES, the first, owns it.
    for (const CommandDef &c : commands) {
        if (c.shortcut != it->shortcut)
            continue;
        if (!owner || (c.acts && !owner->acts))
            owner = &c;
    }
    // Compares addresses, so a command gets its key only if it is that owner itself.
    return owner == &*it ? it->shortcut : QKeySequence();
}

QHash<QString, QAction *> CreateCommandActions(QObject *parent)
{
    QHash<QString, QAction *> actions;
    for (const CommandDef &c : MainCommands()) {
        // The caption is looked up by its UTF-8 source text, the same text QT_TRANSLATE_NOOP
        // marked.
        auto *action = new QAction(QCoreApplication::translate("MainCommands", c.caption.toUtf8().constData()), parent);
        action->setObjectName(c.name);
        action->setShortcut(EffectiveShortcut(c.name));
        // Disabled commands, such as actImportYA, still get actions, so menus and bars can list
        // them greyed out.
        action->setEnabled(c.enabled);
        // An empty hint leaves the tooltip and status tip unset; a non-empty hint fills both.
        if (!c.hint.isEmpty()) {
            const QString hint = QCoreApplication::translate("MainCommands", c.hint.toUtf8().constData());
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        actions.insert(c.name, action);
    }
    return actions;
}
