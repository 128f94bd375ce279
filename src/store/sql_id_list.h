#pragma once

#include "base/id_list.h"

// The inside of a statement's "in (...)": the numbers written by the store itself, so no text
// from outside reaches the SQL, and a list of many thousand ids needs no bound values (SQLite
// takes at most 32766). An empty list gives "NULL", which matches no row.
QString SqlIdList(const IdList &ids);
