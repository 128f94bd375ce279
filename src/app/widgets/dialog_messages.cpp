/*
 * Passes an export's MessageSink calls to MessageBoxes with the owner and caption given at
 * construction, so a test Script answers them like any other box; the progress sink is only read,
 * never owned.
 */
#include "app/widgets/dialog_messages.h"

#include "app/widgets/overwrite_question.h"
#include "app/widgets/message_boxes.h"

#include "base/progress_sink.h"

DialogMessages::DialogMessages(QWidget *owner, const QString &caption, const ProgressSink *progress)
    : m_owner(owner), m_caption(caption), m_progress(progress)
{
}

void DialogMessages::information(const QString &text)
{
    MessageBoxes::inform(m_owner, m_caption, text);
}

void DialogMessages::error(const QString &text)
{
    MessageBoxes::error(m_owner, m_caption, text);
}

bool DialogMessages::question(const QString &text)
{
    // After the progress window reports cancellation the question is answered No and no box
    // appears.
    if (m_progress && m_progress->isCancelled())
        return false;
    return MessageBoxes::ask(m_owner, m_caption, text);
}

OverwriteAnswer DialogMessages::askOverwrite(const QString &text)
{
    OverwriteQuestion dialog(m_owner, text);
    // Goes through runModal so a Script can answer; a rejected or unhandled dialog means Cancel.
    if (MessageBoxes::runModal(dialog) != QDialog::Accepted)
        return OverwriteAnswer::Cancel;
    return dialog.answer();
}
