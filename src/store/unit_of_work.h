#pragma once

#include "base/outcome.h"

#include <QString>

class CatalogConnection;

// One unit of work on a store connection (a savepoint inside an open one): begun when made,
// rolled back when it goes out of scope without commit(), so that no way out of a function
// leaves it open or commits half of it.
class UnitOfWork
{
public:
    explicit UnitOfWork(CatalogConnection &dm);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    // Whether it began; a unit that did not begin commits nothing and fails with the reason.
    [[nodiscard]] Outcome<> began() const;
    // Makes the work lasting (at the outermost level); failed with the store's text when the
    // engine refused, and then nothing of it stays.
    [[nodiscard]] Outcome<> commit();
    // Takes the work back now rather than at the end of the scope.
    void rollback();

private:
    CatalogConnection &m_dm;
    QString m_beginError;
    bool m_began = false;
    bool m_open = true;
};
