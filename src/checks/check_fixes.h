#pragma once

#include "check_lists.h"
#include "check_target.h"

#include "edit/edit_operation.h"

#include <QList>
#include <QString>
#include <QStringList>

// The problems a batch edit can fix without the seller's judgement: a title cut to the limit, the
// forbidden words taken out, the item's price and quantity made to follow its SKUs, pictures
// stored again fitted to the marketplace (the items name the fitted copies; undo names the
// originals again). Each fix is
// the batch edit's operations, so it is previewed, kept in the history and undone like any edit.

// The rules of a target whose problems have such a fix, in the order a check runs them.
QStringList FixableRules(CheckTarget target);

// The operations that fix the problems of a rule; empty when the rule has no fix for the target.
// The forbidden words come from the lists the check used.
QList<EditOperation> FixOperations(const QString &rule, CheckTarget target, const CheckLists &lists);

// The fix of the picture rules for a target: its pictures fitted to the target's limits; empty
// for a target whose checks find no picture the marketplace refuses.
QList<EditOperation> PictureFixOperations(CheckTarget target);

// What a fix does, for its button ("标题截断至 60 字节").
QString FixCaption(const QString &rule);
