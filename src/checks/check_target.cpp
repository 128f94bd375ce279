#include "check_target.h"

#include "base/shop_options.h"

std::optional<CheckTarget> CheckTargetFromName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("taobao4") || n == QLatin1String("tb4"))
        return CheckTarget::Taobao4;
    if (n == QLatin1String("taobao5") || n == QLatin1String("tb5"))
        return CheckTarget::Taobao5;
    if (n == QLatin1String("paipai"))
        return CheckTarget::Paipai;
    return std::nullopt;
}

QString CheckTargetName(CheckTarget target)
{
    switch (target) {
    case CheckTarget::Taobao4: return QStringLiteral("taobao4");
    case CheckTarget::Taobao5: return QStringLiteral("taobao5");
    case CheckTarget::Paipai: return QStringLiteral("paipai");
    }
    return QString();
}

std::optional<CheckTarget> CheckTargetOfFormat(int formatCode)
{
    switch (formatCode) {
    case FormatTaobao4: return CheckTarget::Taobao4;
    case FormatTaobao5: return CheckTarget::Taobao5;
    case FormatPaipai: return CheckTarget::Paipai;
    default: return std::nullopt;
    }
}

bool IsTaobaoTarget(CheckTarget target)
{
    return target == CheckTarget::Taobao4 || target == CheckTarget::Taobao5;
}
