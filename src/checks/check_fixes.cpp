/*
 * Maps a check rule and a target to the batch-edit operations that repair its problems, and gives
 * each fix its button caption. FixOperations alone decides which rule has a fix for which layout.
 * FixableRules asks it about each candidate rule, and PictureFixOperations supplies the
 * picture-fitting operation that the three picture rules share. A rule without a fix yields an
 * empty list.
 */
#include "check_fixes.h"

#include "item_rules.h"

#include <QCoreApplication>

namespace {

// These ids are the same strings the item rules report, since a fix is looked up by the rule id of
// a problem.
const QString kTitleTooLong = QStringLiteral("title-too-long");
const QString kForbiddenWord = QStringLiteral("forbidden-word");
const QString kPriceNotLowestSku = QStringLiteral("price-not-lowest-sku");
const QString kQuantityNotSkuSum = QStringLiteral("quantity-not-sku-sum");
const QString kPictureFormat = QStringLiteral("picture-format");
const QString kPictureTooLarge = QStringLiteral("picture-too-large");
const QString kPictureDimensions = QStringLiteral("picture-dimensions");

// Builds an operation with only its field and kind set; the helpers below fill in the parameters
// of the kind.
EditOperation operation(EditField field, EditOperation::Kind kind)
{
    EditOperation op;
    op.field = field;
    op.kind = kind;
    return op;
}

EditOperation removeWords(EditField field, const QStringList &words)
{
    EditOperation op = operation(field, EditOperation::RemoveWords);
    op.words = words;
    return op;
}

EditOperation fitPictures(const PictureLimits &limits)
{
    EditOperation op = operation(EditField::Pictures, EditOperation::FitPictures);
    op.pictureLimits = limits;
    return op;
}

} // namespace

QStringList FixableRules(CheckTarget target)
{
    QStringList rules;
    // A rule counts as fixable when FixOperations returns anything for it. The starter lists are
    // passed here, so forbidden-word is fixable because the starter word list has entries.
    for (const QString &rule : {kTitleTooLong, kForbiddenWord, kPriceNotLowestSku, kQuantityNotSkuSum, kPictureFormat,
                                kPictureTooLarge, kPictureDimensions})
        if (!FixOperations(rule, target, CheckLists::starter()).isEmpty())
            rules << rule;
    return rules;
}

QList<EditOperation> FixOperations(const QString &rule, CheckTarget target, const CheckLists &lists)
{
    // A Paipai title is limited in characters, not in GBK bytes: no cut fits both.
    if (rule == kTitleTooLong && IsTaobaoTarget(target)) {
        // The cut uses the same byte limit that checkTaobao counts GBK title bytes against.
        EditOperation cut = operation(EditField::Title, EditOperation::CutToBytes);
        cut.maxBytes = CheckLimits::TaobaoTitleBytes;
        return {cut};
    }
    // An empty word list leaves nothing to remove, so the rule then has no fix. Otherwise the
    // words are taken out of both the title and the description, since the check reads both.
    if (rule == kForbiddenWord && !lists.forbiddenWords.isEmpty())
        return {removeWords(EditField::Title, lists.forbiddenWords),
                removeWords(EditField::Description, lists.forbiddenWords)};
    // Only a Taobao row carries the SKUs the rules compare against.
    if (rule == kPriceNotLowestSku && IsTaobaoTarget(target))
        return {operation(EditField::Price, EditOperation::FromSkus)};
    if (rule == kQuantityNotSkuSum && IsTaobaoTarget(target))
        return {operation(EditField::Quantity, EditOperation::FromSkus)};
    // Each picture rule is a rule of one kind of layout: the Taobao ones of the format and the
    // bytes, Shopify's of the dimensions.
    const bool taobaoRule = rule == kPictureFormat || rule == kPictureTooLarge;
    // Example: picture-format for Shopify, or picture-dimensions for Taobao5, falls through to the
    // empty list.
    if ((taobaoRule && IsTaobaoTarget(target)) || (rule == kPictureDimensions && target == CheckTarget::Shopify))
        return PictureFixOperations(target);
    return {};
}

QList<EditOperation> PictureFixOperations(CheckTarget target)
{
    // The layouts whose checks find pictures the marketplace refuses.
    if (IsTaobaoTarget(target))
        return {fitPictures(PictureLimits::taobao())};
    if (target == CheckTarget::Shopify)
        return {fitPictures(PictureLimits::shopify())};
    return {};
}

QString FixCaption(const QString &rule)
{
    // Each caption names what the fix of its rule changes; an unknown rule id is returned
    // unchanged.
    if (rule == kTitleTooLong)
        return QCoreApplication::translate("Checks", "标题截断至 %1 字节").arg(CheckLimits::TaobaoTitleBytes);
    if (rule == kForbiddenWord)
        return QCoreApplication::translate("Checks", "删除违禁词");
    if (rule == kPriceNotLowestSku)
        return QCoreApplication::translate("Checks", "价格改为最低 SKU 价格");
    if (rule == kQuantityNotSkuSum)
        return QCoreApplication::translate("Checks", "数量改为 SKU 数量之和");
    if (rule == kPictureFormat || rule == kPictureTooLarge || rule == kPictureDimensions)
        return QCoreApplication::translate("Checks", "调整图片以符合平台要求");
    return rule;
}
