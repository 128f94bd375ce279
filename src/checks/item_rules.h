#pragma once

#include "check_lists.h"
#include "check_problem.h"
#include "check_target.h"

#include "base/outcome.h"
#include "store/check_rows.h"

#include <QVector>

class MediaStore;
class ProgressSink;

struct CheckRuleInfo
{
    QString id;
    CheckSeverity severity;
};

// The rules of a target, in the order a check runs them.
QVector<CheckRuleInfo> CheckRulesOf(CheckTarget target);

// The limits the rules hold items to.
namespace CheckLimits {
inline constexpr int TaobaoTitleBytes = 60;        // as GBK counts them
inline constexpr int TaobaoPropertyPairs = 35;
inline constexpr int TaobaoPropertyBytes = 549;
inline constexpr int TaobaoCodeBytes = 64;
inline constexpr int TaobaoDescriptionMin = 5;     // characters
inline constexpr int TaobaoDescriptionMax = 25000;
inline constexpr qint64 TaobaoPictureBytes = 3 * 1024 * 1024;
inline constexpr int TaobaoMainPictures = 5;
inline constexpr int ShopifyOptions = 3;
inline constexpr int ShopifyPictureSide = 4472;          // pixels
inline constexpr qint64 ShopifyPicturePixels = 20'000'000;
} // namespace CheckLimits

// What the rules of a product file (Shopify, WooCommerce) need besides the items: where the
// pictures will be uploaded (the file names them by address) and what handles are made of.
struct ProductFileCheck
{
    QString imageBaseUrl;
    bool handlesFromCode = false;
};

// Runs the rules of a target over items: each item on its own, then the items together
// (identical titles, duplicate 商家编码). Pictures and descriptions come from the media store;
// pictures are never decoded. Cancelled when the progress sink asks.
Outcome<CheckReport> CheckItems(const QVector<CheckRow> &rows, CheckTarget target, const MediaStore &media,
                                const CheckLists &lists, ProgressSink *progress = nullptr,
                                const ProductFileCheck &productFile = {});
