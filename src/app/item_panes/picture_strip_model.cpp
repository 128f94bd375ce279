/*
 * Lists an item's picture names and supplies a thumbnail or placeholder for each. setNames resets
 * the list and calls startLoad for each name. startLoad runs at most two reads at a time on its
 * own pool and queues the result back to the model's thread. finishLoad puts the result in a cache
 * keyed by name and signals the changed rows. Until a name is cached, data() reports it as
 * loading. m_pending keeps a name from being queued twice. m_generation discards results read from
 * a source that setSource has since replaced.
 */
#include "app/item_panes/picture_strip_model.h"

#include "base/picture_source.h"
#include "store/server_media_store.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>

namespace {

// A thumbnail of at most ThumbnailSide pixels each way; the decoder scales while it reads, so a
// large photograph never sits whole in memory.
QImage readThumbnail(const PictureSource &source, const QString &name, int side)
{
    // The whole file is read into memory; only the decoded image is kept small.
    QByteArray bytes = source.read(name);
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    QSize size = reader.size();
    if (size.isValid()) {
        // The reader's size comes from the image header. boundedTo and scale shrink it without
        // enlarging it: 4000x3000 becomes 96x72, while 50x40 stays 50x40.
        size.scale(size.boundedTo(QSize(side, side)), Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    QImage image = reader.read();
    // Covers images whose size the header did not give, or a reader that ignored the scaled size.
    if (!image.isNull() && (image.width() > side || image.height() > side))
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

PictureStripModel::PictureStripModel(std::shared_ptr<const PictureSource> source, QObject *parent)
    : QAbstractListModel(parent)
    , m_source(std::move(source))
    , m_cache(2000) // thumbnails of about 30 KB each
{
    m_pool.setMaxThreadCount(2);
}

PictureStripModel::~PictureStripModel()
{
    // Jobs still running use this model, so they must finish before it goes.
    waitForLoads();
}

void PictureStripModel::waitForLoads()
{
    // clear() drops the queued jobs that have not started; waitForDone() waits for the running
    // ones.
    m_pool.clear();
    m_pool.waitForDone();
}

// Order of the result: column names first, then kind-0 list entries, then the other entries. For
// example, columns ["a.jpg", " b.jpg"] and list "c:1:0:;a:0:1:;d:0:2:" give [a.jpg, b.jpg, d, c].
QStringList PictureStripModel::ItemPictureNames(const QStringList &mainColumns, const QString &pictureList)
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty() && !names.contains(trimmed))
            names.append(trimmed);
    };
    for (const QString &name : mainColumns)
        add(name);
    static const QRegularExpression entry(QStringLiteral("([^;:|]*?):(\\d):\\d:"));
    QStringList others;
    for (auto it = entry.globalMatch(pictureList); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The digit after the first colon is the kind; kind 0 entries go ahead of all others.
        if (m.captured(2) == QLatin1String("0"))
            add(m.captured(1));
        else
            others.append(m.captured(1));
    }
    for (const QString &name : others)
        add(name);
    return names;
}

void PictureStripModel::setNames(const QStringList &names)
{
    // An unchanged list causes no reset, so the view keeps its selection and scroll position.
    if (names == m_names)
        return;
    beginResetModel();
    m_names = names;
    endResetModel();
    for (const QString &name : m_names)
        startLoad(name);
}

void PictureStripModel::setSource(std::shared_ptr<const PictureSource> source)
{
    // Waits first so no running read finishes halfway through the swap. The generation bump then
    // makes any result still queued stale. The cache is emptied because the same names may mean
    // other pictures in the new source.
    waitForLoads();
    m_source = std::move(source);
    ++m_generation;
    m_cache.clear();
    m_pending.clear();
    const QStringList names = m_names;
    // Emptying the list first keeps setNames' equality check from skipping, which forces a reset
    // and fresh loads.
    m_names.clear();
    setNames(names);
}

void PictureStripModel::startLoad(const QString &name)
{
    if (m_cache.contains(name) || m_pending.contains(name))
        return;
    m_pending.insert(name);
    // The job holds its own copy of the source pointer, so the source stays alive even if
    // setSource replaces it during the read.
    const std::shared_ptr<const PictureSource> source = m_source;
    const quint64 generation = m_generation;
    m_pool.start([this, source, generation, name] {
        const QImage thumbnail = readThumbnail(*source, name, ThumbnailSide);
        ServerMediaStore::closeThreadConnections();
        // Queued to the model's thread; the destructor waits for this job before the model goes.
        QMetaObject::invokeMethod(
            this, [this, generation, name, thumbnail] { finishLoad(generation, name, thumbnail); }, Qt::QueuedConnection);
    });
}

void PictureStripModel::finishLoad(quint64 generation, const QString &name, const QImage &thumbnail)
{
    // A stale result is dropped whole. setSource has already emptied m_pending.
    if (generation != m_generation)
        return;
    m_pending.remove(name);
    // A null thumbnail is cached too, so a missing picture is not read again each time it is
    // shown.
    m_cache.insert(name, new Result{thumbnail});
    // Every row with this name is refreshed, because setNames accepts a list with repeats.
    for (int row = 0; row < m_names.size(); ++row) {
        if (m_names.at(row) == name)
            emit dataChanged(index(row), index(row));
    }
    // A result for a name no longer listed stays cached but is not announced.
    if (m_names.contains(name))
        emit pictureReady(name);
}

int PictureStripModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_names.size();
}

QVariant PictureStripModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return QVariant();
    const QString &name = m_names.at(index.row());
    const Result *result = m_cache.object(name);
    // No cache entry means loading, a cached null image means missing, and anything else is
    // loaded.
    const State state = !result ? Loading : result->thumbnail.isNull() ? Missing : Loaded;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return name;
    case StateRole:
        return state;
    case Qt::ToolTipRole:
        return state == Missing ? tr("图片不存在：%1").arg(name) : name;
    case Qt::DecorationRole:
        if (state == Loaded)
            return QPixmap::fromImage(result->thumbnail);
        // A loading row gets a blank frame; a missing one gets a frame that carries its name.
        return placeholder(state == Missing ? name : QString());
    default:
        return QVariant();
    }
}

// A grey frame; for a missing picture it carries the picture's name, so the seller sees which
// file the store lacks.
QPixmap PictureStripModel::placeholder(const QString &name) const
{
    QPixmap pixmap(ThumbnailSide, ThumbnailSide);
    pixmap.fill(QColor(236, 236, 236));
    QPainter painter(&pixmap);
    painter.setPen(QColor(160, 160, 160));
    // Shrinking the rect by one pixel keeps the border's right and bottom edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    if (!name.isEmpty()) {
        painter.setPen(QColor(96, 96, 96));
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(pixmap.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWrapAnywhere,
                         tr("缺少图片") + QLatin1Char('\n') + name);
    }
    return pixmap;
}
