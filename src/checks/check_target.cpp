/*
 * Converts between check targets, their command-line names and export format codes. It also groups
 * the targets into the Taobao layouts and the product-file layouts that share rules.
 */
#include "check_target.h"

#include "base/shop_options.h"
#include "export/export_layouts.h"

std::optional<CheckTarget> CheckTargetFromName(const QString &name)
{
    // Matching ignores surrounding blanks and case, so " TB5 " gives Taobao5; an unknown name
    // gives no value.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("taobao4") || n == QLatin1String("tb4"))
        return CheckTarget::Taobao4;
    if (n == QLatin1String("taobao5") || n == QLatin1String("tb5"))
        return CheckTarget::Taobao5;
    if (n == QLatin1String("paipai"))
        return CheckTarget::Paipai;
    if (n == QLatin1String("shopify"))
        return CheckTarget::Shopify;
    if (n == QLatin1String("woocommerce"))
        return CheckTarget::WooCommerce;
    return std::nullopt;
}

QString CheckTargetName(CheckTarget target)
{
    switch (target) {
    case CheckTarget::Taobao4: return QStringLiteral("taobao4");
    case CheckTarget::Taobao5: return QStringLiteral("taobao5");
    case CheckTarget::Paipai: return QStringLiteral("paipai");
    case CheckTarget::Shopify: return QStringLiteral("shopify");
    case CheckTarget::WooCommerce: return QStringLiteral("woocommerce");
    }
    // Reached only for a value outside the named enumerators.
    return QString();
}

std::optional<CheckTarget> CheckTargetOfFormat(FormatCode formatCode)
{
    switch (formatCode) {
    case FormatTaobao4: return CheckTarget::Taobao4;
    case FormatTaobao5: return CheckTarget::Taobao5;
    case FormatPaipai: return CheckTarget::Paipai;
    case FormatShopify: return CheckTarget::Shopify;
    case FormatWooCommerce: return CheckTarget::WooCommerce;
    // Any other format code has no checks, so the caller gets no target.
    default: return std::nullopt;
    }
}

bool IsTaobaoTarget(CheckTarget target)
{
    return target == CheckTarget::Taobao4 || target == CheckTarget::Taobao5;
}

bool IsProductFileTarget(CheckTarget target)
{
    return target == CheckTarget::Shopify || target == CheckTarget::WooCommerce;
}
