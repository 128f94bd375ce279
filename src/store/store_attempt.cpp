#include "store_attempt.h"

Outcome<> RunStoreWork(TDm &dm, const std::function<Outcome<>()> &work)
{
    QString error;
    if (!dm.beginWork(&error)) {
        dm.rollbackWork();
        return Outcome<>::failed(error);
    }
    const Outcome<> outcome = AttemptStore(work);
    if (!outcome.isDone()) {
        dm.rollbackWork();
        return outcome;
    }
    if (!dm.commitWork(&error))
        return Outcome<>::failed(error);
    return outcome;
}
