#include "edit_session.h"

#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/edit_journal_store.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <algorithm>

void LockEditedCategories(CatalogConnection &dm, const IdList &cIDs, const EditSession &session)
{
    IdList ids = cIDs;
    std::sort(ids.begin(), ids.end()); // always in the same order: no two clients wait crosswise
    bool told = false;
    for (const qint64 cID : ids) {
        if (TryLockEditedCategory(dm, cID))
            continue;
        if (!told && session.waiting)
            session.waiting(QCoreApplication::translate("BatchEdit", "分类 %1 正在被另一个批量编辑修改，等待它完成…").arg(cID));
        told = true;
        if (!LockEditedCategory(dm, cID, session.waitSeconds))
            throw EditFailure{QCoreApplication::translate("BatchEdit", "分类 %1 正在被另一个批量编辑修改，等待 %2 秒后仍未完成，本次没有任何改动，请稍后再试")
                                  .arg(cID)
                                  .arg(session.waitSeconds)};
    }
    // Conversions of these categories for a view or an export wait as well, so that no native row
    // is made from values this edit is about to change.
    if (!ids.isEmpty())
        LockCategoryConversions(dm, ids);
}

QString EditingComputer()
{
    return QSysInfo::machineHostName();
}

QString EditingUser()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

EditSession EditSessionFromSettings(const QString &settingsFolder)
{
    EditSession session;
    bool ok = false;
    const int size = Settings(settingsFolder).value(QStringLiteral("BATCHEDIT"), QStringLiteral("HistorySize")).toInt(&ok);
    if (ok && size >= 1 && size <= 1000)
        session.historySize = size;
    return session;
}
