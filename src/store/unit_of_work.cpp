#include "unit_of_work.h"

#include "catalog_connection.h"

UnitOfWork::UnitOfWork(CatalogConnection &dm) : m_dm(dm)
{
    m_began = m_dm.beginWork(&m_beginError);
}

UnitOfWork::~UnitOfWork()
{
    rollback();
}

Outcome<> UnitOfWork::began() const
{
    return m_began ? Outcome<>::done() : Outcome<>::failed(m_beginError);
}

Outcome<> UnitOfWork::commit()
{
    if (!m_open)
        return Outcome<>::failed(QString());
    if (!m_began) {
        rollback();
        return began();
    }
    m_open = false;
    QString error;
    if (m_dm.commitWork(&error))
        return Outcome<>::done();
    return Outcome<>::failed(error);
}

void UnitOfWork::rollback()
{
    // A failed begin still counts as a level of the connection: it is ended here too.
    if (!m_open)
        return;
    m_open = false;
    m_dm.rollbackWork();
}
