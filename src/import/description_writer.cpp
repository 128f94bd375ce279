#include "description_writer.h"

#include "description_store.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Enough work queued to keep the writer busy, little enough to stay small in memory.
constexpr qint64 kMaxQueuedChars = 8 * 1024 * 1024;
constexpr int kMaxQueuedJobs = 512;
// Entries sent to the store at once (one statement on a server).
constexpr int kBatch = 128;

} // namespace

DescriptionWriter::DescriptionWriter(std::shared_ptr<const MediaStore> store)
    : m_store(std::move(store))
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

QString DescriptionWriter::submit(const QString &text, qint64 record, QString &error)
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
    QMutexLocker lock(&m_mutex);
    while (!m_jobs.isEmpty() && (m_jobs.size() >= kMaxQueuedJobs || m_queuedChars > kMaxQueuedChars))
        m_changed.wait(&m_mutex);
    m_jobs.enqueue({name, text, record});
    m_queuedChars += text.size();
    m_changed.wakeAll();
    return name;
}

bool DescriptionWriter::write(const QList<Job> &batch, qint64 &failedRecord, QString &error) const
{
    QList<MediaStore::Entry> entries;
    entries.reserve(batch.size());
    for (const Job &job : batch)
        entries.append({job.name, DescriptionStore::fileContent(job.text)});
    int failedAt = 0;
    const MediaStore::Put put = m_store->createAll(MediaKind::Description, entries, failedAt, error);
    if (put == MediaStore::Put::Written)
        return true;
    const QString where = m_store->folder(MediaKind::Description);
    const QString name = batch.at(failedAt).name;
    if (put == MediaStore::Put::Exists)
        error = QCoreApplication::translate("Import", "描述文件已存在：")
            + (where.isEmpty() ? name : QDir::toNativeSeparators(where + QLatin1Char('/') + name));
    failedRecord = batch.at(failedAt).record;
    return false;
}

void DescriptionWriter::work()
{
    for (;;) {
        QList<Job> batch;
        {
            QMutexLocker lock(&m_mutex);
            while (m_jobs.isEmpty() && !m_closing)
                m_changed.wait(&m_mutex);
            if (m_jobs.isEmpty())
                return;
            for (int i = 0; i < qMin(kBatch, int(m_jobs.size())); ++i)
                batch.append(m_jobs.at(i));
        }
        QString error;
        qint64 failedRecord = 0;
        const bool written = m_failed.load() || write(batch, failedRecord, error);
        QMutexLocker lock(&m_mutex);
        if (!written && !m_failed.load()) {
            m_failedRecord = failedRecord;
            m_failure = error;
            m_failed.store(true);
        }
        for (const Job &job : batch) {
            m_jobs.dequeue();
            m_queuedChars -= job.text.size();
        }
        m_doneBelow.store(m_jobs.isEmpty() ? batch.constLast().record + 1 : m_jobs.head().record);
        m_changed.wakeAll();
    }
}

bool DescriptionWriter::finish()
{
    if (m_thread.joinable()) {
        {
            QMutexLocker lock(&m_mutex);
            m_closing = true;
            m_changed.wakeAll();
        }
        m_thread.join();
    }
    return !m_failed.load();
}
