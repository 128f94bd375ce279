/*
 * Builds the seven-answer dialog: a question picture, the question text in a read-only box so a
 * long question can scroll, and a row of buttons made from one answer table. Each click stores its
 * answer in m_answer and accepts; button() finds a button by its answer through m_buttons.
 */
#include "app/widgets/overwrite_question.h"

#include "app/widgets/dialog_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

OverwriteQuestion::OverwriteQuestion(QWidget *parent, const QString &question)
    : QDialog(parent)
    , m_question(question)
{
    setObjectName(QStringLiteral("MyMessageDlgFrm"));
    setWindowTitle(tr("导出数据选项"));
    setFont(DialogFont(12));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    m_questionText = new QPlainTextEdit(question, this);
    m_questionText->setObjectName(QStringLiteral("Memo"));
    m_questionText->setReadOnly(true);

    // The table order is the left-to-right order and gives the names cxButton1 to cxButton7,
    // Cancel last; the & marks each button's Alt letter.
    const QList<QPair<OverwriteAnswer, QString>> answers = {
        {OverwriteAnswer::Overwrite, tr("覆盖(&F)")},  {OverwriteAnswer::OverwriteAll, tr("全部覆盖(&G)")},
        {OverwriteAnswer::Merge, tr("合并(&M)")},      {OverwriteAnswer::MergeAll, tr("全部合并(&E)")},
        {OverwriteAnswer::Ignore, tr("忽略(&I)")},     {OverwriteAnswer::IgnoreAll, tr("全部忽略(&N)")},
        {OverwriteAnswer::Cancel, tr("取消(&C)")},
    };
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < answers.size(); ++i) {
        auto *b = new QPushButton(answers[i].second, this);
        b->setObjectName(QStringLiteral("cxButton%1").arg(i + 1));
        const OverwriteAnswer code = answers[i].first;
        // The answer is captured by value; accept() makes runModal report Accepted, which is when
        // DialogMessages reads answer().
        connect(b, &QPushButton::clicked, this, [this, code] {
            m_answer = code;
            accept();
        });
        buttons->addWidget(b);
        m_buttons.append({code, b});
        if (code == OverwriteAnswer::Cancel) {
            b->setDefault(true); // Enter never overwrites
            b->setFocus();
        }
    }

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(m_questionText, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // The size is fixed; the text box takes the spare height through the stretch of 1.
    setFixedSize(640, 260);
}

QPushButton *OverwriteQuestion::button(OverwriteAnswer answer) const
{
    // Searches in table order; null when no button carries the answer.
    for (const auto &[code, b] : m_buttons)
        if (code == answer)
            return b;
    return nullptr;
}
