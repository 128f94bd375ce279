/*
 * Builds the two option pages shared by a folder import and a many-category export, and copies
 * their state to and from a FolderPageFields whose members are references into a settings record.
 * Each page creates its controls, names them from the part string, and exposes them as public
 * pointers that a dialog may keep under its own names. ApplyFolderPageFields fills both pages from
 * the fields and ReadFolderPageFields writes them back through the same references, so a dialog
 * calls the first after loading settings and the second before saving them.
 */
#include "app/import/folder_option_pages.h"

#include <QCoreApplication>

#include "app/widgets/dialog_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the same widget back, so a control can be created, named and
// stored in one expression.
template <class T>
T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

// Stacks the note, a prefix + sub-category name + suffix pattern row, and the range radio group;
// with part "ExDir" the range group is named "RgExDir_Range".
SubFolderOptionsPage::SubFolderOptionsPage(const QString &part, const QString &note, const QString &rangeTitle,
                                           const QStringList &ranges, int rangeColumns, QWidget *parent)
    : QWidget(parent)
{
    auto *noteLabel = new QLabel(note, this);
    noteLabel->setStyleSheet(QStringLiteral("color: purple;"));
    prefix = named(new QLineEdit(this), QStringLiteral("edt%1_SubPreDef").arg(part));
    // The suffix starts as "_子目录" until ApplyFolderPageFields or the user replaces it.
    suffix = named(new QLineEdit(QStringLiteral("_子目录"), this), QStringLiteral("edt%1_SubSufDef").arg(part));
    auto *pattern = new QHBoxLayout;
    pattern->addWidget(new QLabel(QCoreApplication::translate("FolderOptionPages", "子目录名称格式:"), this));
    pattern->addWidget(prefix);
    pattern->addWidget(new QLabel(QStringLiteral("+"), this));
    pattern->addWidget(new QLabel(QCoreApplication::translate("FolderOptionPages", "子分类名称"), this));
    pattern->addWidget(new QLabel(QStringLiteral("+"), this));
    pattern->addWidget(suffix);
    range = new RadioGroup(QStringLiteral("Rg%1_Range").arg(part), rangeTitle, ranges, rangeColumns, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel);
    layout->addLayout(pattern);
    layout->addWidget(range);
    layout->addStretch(1);
}

PictureOptionsPage::PictureOptionsPage(const QString &part, const QString &checkText, QWidget *parent)
    : QWidget(parent)
{
    check = named(new QCheckBox(checkText, this), QStringLiteral("chk%1_ImageCheck").arg(part));
    // Pictures start ticked and the same-name folder starts chosen; stored fields applied later
    // override both.
    check->setChecked(true);
    folders = named(new QGroupBox(QCoreApplication::translate("FolderOptionPages", "图片路径设置"), this), QStringLiteral("Gb%1_ImageDir").arg(part));
    sameName = named(new QRadioButton(QCoreApplication::translate("FolderOptionPages", "与CSV文件同目录同名"), folders),
                     QStringLiteral("rb%1_ImageDirSame").arg(part));
    images = named(new QRadioButton(QCoreApplication::translate("FolderOptionPages", "与CSV文件同目录，名字为images"), folders),
                   QStringLiteral("rb%1_ImageDirFix").arg(part));
    given = named(new QRadioButton(QCoreApplication::translate("FolderOptionPages", "指定目录"), folders), QStringLiteral("rb%1_ImageDirGiven").arg(part));
    // The given-folder edit is a child of the group box, so disabling the group disables it too.
    givenFolder = new ButtonEdit(QStringLiteral("btn%1_ImageDir").arg(part), folders);
    sameName->setChecked(true);
    auto *group = new QGridLayout(folders);
    group->addWidget(sameName, 0, 0, 1, 2);
    group->addWidget(images, 1, 0, 1, 2);
    group->addWidget(given, 2, 0);
    group->addWidget(givenFolder, 2, 1);
    group->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(check);
    layout->addWidget(folders);
    layout->addStretch(1);
}

// The three buttons share one group box and are exclusive; sameName is tested first, then images,
// and when neither is checked the result is PictureFolderGiven whether or not given is checked.
PictureFolderMode PictureOptionsPage::mode() const
{
    return sameName->isChecked() ? PictureFolderSameName : images->isChecked() ? PictureFolderImages : PictureFolderGiven;
}

void PictureOptionsPage::setMode(PictureFolderMode mode)
{
    (mode == PictureFolderImages ? images : mode == PictureFolderGiven ? given : sameName)->setChecked(true);
}

namespace {

// Checks the first radio button that a stored flag names; none set checks the first.
void checkFirstSet(const QList<QPair<QRadioButton *, bool>> &choices)
{
    // Example: flags sameName false, images true, given true check only images, because the loop
    // returns at the first set flag.
    for (const auto &[button, set] : choices) {
        if (set) {
            button->setChecked(true);
            return;
        }
    }
    // No flag set falls back to the first button listed, which ApplyFolderPageFields passes as
    // sameName.
    choices.first().first->setChecked(true);
}

} // namespace

// Fills both pages from the stored fields; the three picture-folder flags go through
// checkFirstSet, so exactly one button ends up checked even when the record holds several flags or
// none.
void ApplyFolderPageFields(SubFolderOptionsPage &subFolders, PictureOptionsPage &pictures, const FolderPageFields &fields)
{
    subFolders.prefix->setText(fields.prefix);
    subFolders.suffix->setText(fields.suffix);
    subFolders.range->setItemIndex(fields.range);
    checkFirstSet({{pictures.sameName, fields.sameName}, {pictures.images, fields.images}, {pictures.given, fields.given}});
    pictures.givenFolder->setText(fields.givenFolder);
    pictures.check->setChecked(fields.pictures);
}

// Writes each control's state through the references, so the settings record the fields were built
// from changes even though the struct is passed const.
void ReadFolderPageFields(const SubFolderOptionsPage &subFolders, const PictureOptionsPage &pictures,
                          const FolderPageFields &fields)
{
    fields.prefix = subFolders.prefix->text();
    fields.suffix = subFolders.suffix->text();
    fields.range = subFolders.range->itemIndex();
    fields.sameName = pictures.sameName->isChecked();
    fields.images = pictures.images->isChecked();
    fields.given = pictures.given->isChecked();
    fields.givenFolder = pictures.givenFolder->text();
    fields.pictures = pictures.check->isChecked();
}
