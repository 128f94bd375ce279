#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <memory>

class PictureSource;

// The pictures of one item as a list of thumbnails. Thumbnails are read and scaled on worker
// threads and kept in a cache shared by every item shown, so stepping back to an item shows its
// pictures at once. A picture that the source cannot give (or that is no image) is "missing".
class PictureStripModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum State { Loading, Loaded, Missing };
    enum Role { StateRole = Qt::UserRole + 1, NameRole };

    static constexpr int ThumbnailSide = 96;

    explicit PictureStripModel(std::shared_ptr<const PictureSource> source, QObject *parent = nullptr);
    ~PictureStripModel() override;

    // The names an item's pictures show in: the main picture columns in their order, then the
    // other entries of a Taobao picture list ("name:kind:position:...;"), main kind first. Empty
    // names and repeats are left out.
    static QStringList ItemPictureNames(const QStringList &mainColumns, const QString &pictureList = QString());

    void setNames(const QStringList &names);
    QStringList names() const { return m_names; }
    const PictureSource &source() const { return *m_source; }
    // Replaces the picture source (another catalog); the cache is emptied.
    void setSource(std::shared_ptr<const PictureSource> source);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Waits for the running reads; for tests and shutdown.
    void waitForLoads();

signals:
    // A thumbnail arrived (or was found missing) for a name of the current list.
    void pictureReady(const QString &name);

private:
    struct Result
    {
        QImage thumbnail; // null: missing
    };

    void startLoad(const QString &name);
    void finishLoad(quint64 generation, const QString &name, const QImage &thumbnail);
    QPixmap placeholder(const QString &name) const;

    std::shared_ptr<const PictureSource> m_source;
    QStringList m_names;
    QCache<QString, Result> m_cache;
    QSet<QString> m_pending;
    quint64 m_generation = 0; // a source change makes older reads stale
    QThreadPool m_pool;
};
