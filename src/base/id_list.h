#pragma once

#include "outcome.h"

#include <QString>
#include <QVector>

// Record identifiers (cIDs, bIDs) as the program passes them around: numbers, never text.
using IdList = QVector<qint64>;

// A list a user typed, "3,5,8" (blanks around a number and empty parts are allowed). Fails,
// naming the first part that is not a whole number, or when no number is given.
Outcome<IdList> ParseIdList(const QString &text);

// "3,5,8": a list written for a message, a command line or a stored record.
QString IdListText(const IdList &ids);
