/*
 * Shows an item's pictures as wrapping icon-mode thumbnails drawn by a PictureStripModel that the
 * strip owns. showPictures passes the names to the model, which loads the thumbnails in the
 * background. A double click reads the whole picture from the model's source and opens it in a
 * separate dialog that deletes itself on close. Each double click opens another non-modal dialog.
 */
#include "app/item_panes/picture_strip.h"

#include "base/picture_source.h"
#include "app/item_panes/picture_strip_model.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One picture at its own size, or shrunk to fit the screen.
void showPictureDialog(QWidget *parent, const QString &name, const QByteArray &bytes)
{
    // Parented to the strip and deleted on close, so each closed viewer frees itself.
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("PictureView"));
    dialog->setWindowTitle(name);
    auto *label = new QLabel(dialog);
    label->setAlignment(Qt::AlignCenter);
    QPixmap picture;
    // An empty read or bytes that do not decode show the name as text in place of the picture.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        label->setText(PictureStrip::tr("图片不存在：%1").arg(name));
    } else {
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // The room is 85% of the screen's available area, or 1024x768 when no screen is known. For
        // example, 1920x1080 gives 1632x918, and a 3000x2000 picture is scaled to 1377x918.
        const QSize room = screen ? screen->availableSize() * 0.85 : QSize(1024, 768);
        if (picture.width() > room.width() || picture.height() > room.height())
            picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(picture);
    }
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidget(label);
    scroll->setWidgetResizable(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The dialog opens at the label's size plus a small margin.
    dialog->resize(label->sizeHint() + QSize(4, 4));
    dialog->show();
}

} // namespace

PictureStrip::PictureStrip(std::shared_ptr<const PictureSource> source, QWidget *parent)
    : QListView(parent)
    , m_model(new PictureStripModel(std::move(source), this))
{
    setObjectName(QStringLiteral("PictureStrip"));
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setIconSize(QSize(PictureStripModel::ThumbnailSide, PictureStripModel::ThumbnailSide));
    // A caption takes the whole cell, up to two lines: a picture's name is cut only when it
    // does not fit there, and then in the middle.
    setWordWrap(true);
    // Each cell is 24 pixels wider than a thumbnail and tall enough for the thumbnail and two
    // caption lines plus 8: 120 pixels wide when ThumbnailSide is 96.
    setGridSize(QSize(PictureStripModel::ThumbnailSide + 24, PictureStripModel::ThumbnailSide + 2 * fontMetrics().height() + 8));
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::doubleClicked, this, &PictureStrip::showLarge);
}

void PictureStrip::showPictures(const QStringList &names)
{
    m_model->setNames(names);
}

QSize PictureStrip::sizeHint() const
{
    // Asks for room for two columns and one row of cells.
    return QSize(2 * gridSize().width() + 24, gridSize().height() + 8);
}

void PictureStrip::showLarge(const QModelIndex &index)
{
    const QString name = index.data(PictureStripModel::NameRole).toString();
    // A row without a name opens nothing.
    if (!name.isEmpty())
        showPictureDialog(this, name, m_model->source().read(name));
}
