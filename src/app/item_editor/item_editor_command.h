#pragma once

#include "app/app_context.h"

#include <QtGlobal>

#include <functional>

class QWidget;

// 编辑 → 编辑商品…, and a double click on a grid row: the editor of the item (bID; 0 when no row
// is current, which the seller is told), modally. itemsEdited follows each save and undo, so
// that the grid shows the new values.
void RunItemEditor(const AppContext &context, qint64 bID, QWidget *parent, const std::function<void()> &itemsEdited);
