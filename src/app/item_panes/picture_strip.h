#pragma once

#include <QListView>

#include <memory>

class PictureSource;
class PictureStripModel;

// The selected item's pictures as a column of thumbnails beside the description pane.
// A double click shows the picture large.
class PictureStrip : public QListView
{
    Q_OBJECT
public:
    explicit PictureStrip(std::shared_ptr<const PictureSource> source, QWidget *parent = nullptr);

    PictureStripModel *pictures() const { return m_model; }
    void showPictures(const QStringList &names);

    QSize sizeHint() const override;

private:
    void showLarge(const QModelIndex &index);

    PictureStripModel *m_model = nullptr;
};
