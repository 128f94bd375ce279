#pragma once

#include <QString>

#include <memory>
#include <vector>

// Copies files on background threads while the caller goes on with its rows: exports and
// imports copy tens of thousands of pictures, and each copy mostly waits on the file system.
// Every copy is CopyFileOver and fails silently, as picture and description copies do.
// Copies to one target run in the order they were asked for. Memory stays bounded: copy()
// waits while the queues are full. finish() and the destructor wait for every copy.
class CopyQueue
{
public:
    CopyQueue();
    ~CopyQueue();
    CopyQueue(const CopyQueue &) = delete;
    CopyQueue &operator=(const CopyQueue &) = delete;

    enum Option {
        MakeFolder = 1,        // create the target's folder first, when the source is a file
        RemoveTargetFirst = 2, // remove the target even when the source cannot be copied
    };
    // Copies source over target; options: a combination of Option.
    void copy(const QString &source, const QString &target, int options = 0);
    void finish();
    // Whether a copy failed because its disk was full: unlike a missing picture, that is worth telling.
    bool ranOutOfSpace() const;
    // How many copies found no source file (call after finish()).
    int missingSources() const;

private:
    class Copier;
    class Worker;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::unique_ptr<Copier> m_inline; // when no thread could be started
};
