/*
 * Writes ids for an SQL in-list, or NULL for an empty list.
 */
#include "sql_id_list.h"

QString SqlIdList(const IdList &ids)
{
    return ids.isEmpty() ? QStringLiteral("NULL") : IdListText(ids);
}
