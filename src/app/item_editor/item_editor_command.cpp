/*
 * Opens the item editor modally for one item. A bID of zero or less shows a hint, and a draft that
 * fails to load shows its error; neither case shows the dialog. Otherwise itemsEdited is
 * connected, with parent as context, before the modal run.
 */
#include "app/item_editor/item_editor_command.h"

#include "app/item_editor/item_editor_dialog.h"
#include "app/widgets/message_boxes.h"

void RunItemEditor(const AppContext &context, qint64 bID, QWidget *parent, const std::function<void()> &itemsEdited)
{
    if (bID <= 0) {
        MessageBoxes::inform(parent, ProgramCaption(), ItemEditorDialog::tr("请先选择一个商品。"));
        return;
    }
    ItemEditorDialog dialog(context.catalog, context.home, bID, parent);
    if (!dialog.loadError().isEmpty()) {
        MessageBoxes::error(parent, ProgramCaption(), dialog.loadError());
        return;
    }
    QObject::connect(&dialog, &ItemEditorDialog::itemsEdited, parent, itemsEdited);
    MessageBoxes::runModal(dialog);
}
