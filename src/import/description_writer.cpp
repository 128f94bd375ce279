#include "description_writer.h"

#include "description_store.h"

#include <QCoreApplication>
#include <QDir>

#include <utility>

namespace {

// Descriptions handed to the writer at once, and sent to the store at once (one statement on a
// server): few enough hand-offs that they cost nothing, small enough to keep both threads busy.
constexpr int kBatch = 64;
constexpr qint64 kBatchChars = 512 * 1024;
// Text queued for the writer at most: enough to ride out a slow moment of the disk, little
// enough that memory stays small.
constexpr qint64 kMaxQueuedChars = 1024 * 1024;

} // namespace

DescriptionWriter::DescriptionWriter(std::shared_ptr<const MediaStore> store)
    : m_store(std::move(store))
    , m_handOff(kMaxQueuedChars)
{
}

DescriptionWriter::~DescriptionWriter()
{
    finish();
}

void DescriptionWriter::start()
{
    m_thread = std::thread([this] { work(); });
}

QString DescriptionWriter::submit(QString text, qint64 record, QString &error)
{
    if (!m_storeReady) {
        QString reason;
        if (!m_store->prepare(MediaKind::Description, reason)) {
            error = QCoreApplication::translate("Import", "无法创建描述文件目录：") + reason;
            return QString();
        }
        m_storeReady = true;
        start();
    }
    const QString name = DescriptionStore::newName(*m_store);
    // A string shared between this thread and the writer's would be let go of on both; Qt's
    // reference counts make that safe, but partly inside Qt's own library, where ThreadSanitizer
    // cannot see them. So the writer's copy of the name is a copy, not a share.
    const qsizetype chars = text.size();
    m_filling.jobs.append({QString(name.constData(), name.size()), std::move(text), record});
    m_filling.chars += chars;
    if (m_filling.jobs.size() >= kBatch || m_filling.chars >= kBatchChars)
        handOver();
    return name;
}

void DescriptionWriter::handOver()
{
    if (m_filling.jobs.isEmpty())
        return;
    const qint64 chars = m_filling.chars;
    m_handOff.push(std::exchange(m_filling, Batch()), chars);
}

bool DescriptionWriter::write(const Batch &batch, qint64 &failedRecord, QString &error) const
{
    QList<MediaStore::Entry> entries;
    entries.reserve(batch.jobs.size());
    for (const Job &job : batch.jobs)
        entries.append({job.name, DescriptionStore::fileContent(job.text)});
    int failedAt = 0;
    const MediaStore::Put put = m_store->createAll(MediaKind::Description, entries, failedAt, error);
    if (put == MediaStore::Put::Written)
        return true;
    const QString where = m_store->folder(MediaKind::Description);
    const QString name = batch.jobs.at(failedAt).name;
    if (put == MediaStore::Put::Exists)
        error = QCoreApplication::translate("Import", "描述文件已存在：")
            + (where.isEmpty() ? name : QDir::toNativeSeparators(where + QLatin1Char('/') + name));
    failedRecord = batch.jobs.at(failedAt).record;
    return false;
}

void DescriptionWriter::work()
{
    while (auto next = m_handOff.pop()) {
        const Batch &batch = next->first;
        QString error;
        qint64 failedRecord = 0;
        // After a failure nothing more is written, and the records from the failed one on stay undone.
        const bool written = !m_failed.load() && write(batch, failedRecord, error);
        if (!written && !m_failed.load()) {
            m_failedRecord = failedRecord;
            m_failure = error;
            m_failed.store(true);
        }
        // Batches are written in the order of their records, one description per record.
        if (written)
            m_doneBelow.store(batch.jobs.constLast().record + 1);
        m_handOff.done(next->second);
    }
}

bool DescriptionWriter::finish()
{
    if (m_thread.joinable()) {
        handOver();
        m_handOff.close();
        m_thread.join();
    }
    return !m_failed.load();
}
