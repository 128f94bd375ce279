/*
 * Runs store work inside one unit of work. A failed outcome or a thrown store error leaves it
 * uncommitted, so it rolls back.
 */
#include "store_attempt.h"

#include "unit_of_work.h"

Outcome<> RunStoreWork(CatalogConnection &dm, const std::function<Outcome<>()> &work)
{
    UnitOfWork unit(dm);
    if (const Outcome<> began = unit.began(); !began.isDone())
        return began;
    const Outcome<> outcome = AttemptStore(work);
    if (!outcome.isDone())
        return outcome; // the unit rolls back as it ends
    return unit.commit();
}
