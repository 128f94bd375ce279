#pragma once

#include "base/shop_options.h"

#include <QString>

#include <optional>

// The layouts a check looks at an item for. Taobao 4.x and 5.x share their rules; the product
// files of Shopify and WooCommerce share theirs, with a few of Shopify's own.
enum class CheckTarget { Taobao4, Taobao5, Paipai, Shopify, WooCommerce };

// The names the command line takes: taobao4 (tb4), taobao5 (tb5), paipai, shopify, woocommerce.
std::optional<CheckTarget> CheckTargetFromName(const QString &name);
QString CheckTargetName(CheckTarget target);
// The target of an export format code (1, 2, 3); none for a layout that has no checks.
std::optional<CheckTarget> CheckTargetOfFormat(FormatCode formatCode);
bool IsTaobaoTarget(CheckTarget target);
bool IsProductFileTarget(CheckTarget target);
