#pragma once

#include "base/batch_hand_off.h"
#include "base/media_store.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// Writes the descriptions of an import on a second thread, so that encoding and creating
// thousands of small files (or sending them to a server, a batch per statement) overlaps with
// reading and storing the records. The name of each entry is settled at once (the row stores
// it); the entry is written a moment later. Descriptions travel to the writer in batches
// (BatchHandOff), so memory stays small however large the import.
class DescriptionWriter
{
public:
    explicit DescriptionWriter(std::shared_ptr<const MediaStore> store);
    ~DescriptionWriter();
    DescriptionWriter(const DescriptionWriter &) = delete;
    DescriptionWriter &operator=(const DescriptionWriter &) = delete;

    // The name the description will have in the store, or an empty string and the reason when the
    // store cannot be made. record: the record it belongs to, reported back on failure. The writer
    // keeps a name of its own: the one returned is the caller's alone.
    QString submit(QString text, qint64 record, QString &error);

    // True as soon as a write has failed.
    bool failed() const { return m_failed.load(); }
    // Every record below this one has its files written.
    qint64 doneBelow() const { return m_doneBelow.load(); }

    // Waits for every submitted file. False when one failed: failedRecord and failure tell which and why.
    bool finish();
    qint64 failedRecord() const { return m_failedRecord; }
    QString failure() const { return m_failure; }

private:
    struct Job
    {
        QString name;
        QString text;
        qint64 record;
    };
    struct Batch
    {
        QList<Job> jobs;
        qint64 chars = 0;
    };

    void work();
    void start();
    void handOver();
    bool write(const Batch &batch, qint64 &failedRecord, QString &error) const;

    std::shared_ptr<const MediaStore> m_store;
    bool m_storeReady = false;
    std::thread m_thread;
    Batch m_filling; // the reader's side: descriptions not yet handed over

    BatchHandOff<Batch> m_handOff;

    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_doneBelow{0};
    qint64 m_failedRecord = 0;
    QString m_failure;
};
