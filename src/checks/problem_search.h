#pragma once

#include "category_check.h"

#include "store/item_search.h"

// "有问题的商品": a search narrowed to the items a check finds a problem in (an error or a
// warning) for the layout they are about to be exported in.

// The categories the hits lie in, each once, in the order first met: the ones a check reads.
QVector<qint64> CategoriesOfHits(const QList<ItemSearchHit> &hits);
// The hits whose item the report names, in their order; at most limit of them (0: all).
QList<ItemSearchHit> HitsWithProblems(const QList<ItemSearchHit> &hits, const CheckReport &report, int limit = 0);

// Searches (every hit, whatever the request's limit), checks the hits' categories for target and
// keeps the hits with a problem, at most the request's limit. A cancelled check ends cancelled.
Outcome<QList<ItemSearchHit>> SearchItemsWithProblems(CatalogConnection &dm, const MediaStore &media, const CheckLists &lists,
                                                      const ItemSearchRequest &request, CheckTarget target,
                                                      ProgressSink *progress = nullptr);
