/*
 * Narrows an item search to the hits a check finds a problem in. SearchItemsWithProblems searches
 * without the request's limit, checks every category the hits fall in for the target, and keeps
 * the hits whose item the report names. The request's limit is applied only at that last step.
 */
#include "problem_search.h"

#include "store/store_attempt.h"

#include <QSet>

QVector<qint64> CategoriesOfHits(const QList<ItemSearchHit> &hits)
{
    QVector<qint64> categories;
    QSet<qint64> seen;
    for (const ItemSearchHit &hit : hits)
        if (!seen.contains(hit.cID)) {
            seen.insert(hit.cID);
            categories << hit.cID;
        }
    return categories;
}

QList<ItemSearchHit> HitsWithProblems(const QList<ItemSearchHit> &hits, const CheckReport &report, int limit)
{
    // A hit is kept when any problem of the report carries its bID, however many problems name
    // that item.
    QSet<qint64> named;
    for (const CheckProblem &problem : report.problems)
        named.insert(problem.bID);
    QList<ItemSearchHit> kept;
    for (const ItemSearchHit &hit : hits) {
        if (limit > 0 && kept.size() >= limit)
            break;
        if (named.contains(hit.bID))
            kept << hit;
    }
    return kept;
}

Outcome<QList<ItemSearchHit>> SearchItemsWithProblems(CatalogConnection &dm, const MediaStore &media, const CheckLists &lists,
                                                      const ItemSearchRequest &request, CheckTarget target,
                                                      ProgressSink *progress)
{
    // A capped search could stop before reaching the items with problems. With limit 20 and the
    // first 20 hits clean, the result would be empty, so the limit is cleared here and reapplied
    // afterwards.
    ItemSearchRequest every = request;
    every.limit = 0;
    const Outcome<QList<ItemSearchHit>> found = AttemptStore([&] { return SearchItems(dm, every); });
    // A failed or empty search is returned as it stands, and no check runs.
    if (!found.isDone() || found.value().isEmpty())
        return found;
    const Outcome<CheckReport> checked =
        CheckCategories(dm, media, lists, {target, CategoriesOfHits(found.value()), false}, progress);
    if (!checked.isDone())
        return Outcome<QList<ItemSearchHit>>::endedAs(checked);
    return Outcome<QList<ItemSearchHit>>::done(HitsWithProblems(found.value(), checked.value(), request.limit));
}
