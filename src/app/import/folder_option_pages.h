#pragma once

#include "base/shop_options.h"

#include <QStringList>
#include <tuple>
#include <QWidget>

class ButtonEdit;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class RadioGroup;

// The two option pages that a folder import and a many-category export share. Their controls
// take object names after the dialog's part ("ImDir", "ExDir"), such as "edtImDir_SubPreDef".

// The settings fields the two pages are remembered in: the import and the export keep their own
// (ImDir_…, ExDir_…), and the pages read and fill them the same way.
struct FolderPageFields
{
    QString &prefix;
    QString &suffix;
    int &range;
    bool &sameName;
    bool &images;
    bool &given;
    QString &givenFolder;
    bool &pictures;
};

class SubFolderOptionsPage;
class PictureOptionsPage;
void ApplyFolderPageFields(SubFolderOptionsPage &subFolders, PictureOptionsPage &pictures, const FolderPageFields &fields);
void ReadFolderPageFields(const SubFolderOptionsPage &subFolders, const PictureOptionsPage &pictures,
                          const FolderPageFields &fields);

// Sub-folder names (prefix + category name + suffix) and which levels take part.
class SubFolderOptionsPage final : public QWidget
{
    Q_OBJECT
public:
    SubFolderOptionsPage(const QString &part, const QString &note, const QString &rangeTitle,
                         const QStringList &ranges, int rangeColumns, QWidget *parent = nullptr);

    QLineEdit *prefix = nullptr;
    QLineEdit *suffix = nullptr;
    RadioGroup *range = nullptr;
};

// Whether pictures travel, and where they lie beside the shop files.
class PictureOptionsPage final : public QWidget
{
    Q_OBJECT
public:
    PictureOptionsPage(const QString &part, const QString &checkText, QWidget *parent = nullptr);

    // The page's controls in the order check, folders, sameName, images, given, givenFolder,
    // for a dialog that keeps its own names for them (std::tie).
    auto controls() const { return std::make_tuple(check, folders, sameName, images, given, givenFolder); }

    PictureFolderMode mode() const;
    void setMode(PictureFolderMode mode);

    QCheckBox *check = nullptr;
    QGroupBox *folders = nullptr;
    QRadioButton *sameName = nullptr;
    QRadioButton *images = nullptr;
    QRadioButton *given = nullptr;
    ButtonEdit *givenFolder = nullptr;
};
