#include "base/shop_options.h"

namespace {

template<typename Option>
std::optional<Option> optionInRange(int number, Option first, Option last)
{
    if (number < int(first) || number > int(last))
        return std::nullopt;
    return Option(number);
}

} // namespace

std::optional<FormatCode> FormatCodeFromNumber(int number)
{
    return optionInRange(number, FormatGeneric, FormatWooCommerce);
}

std::optional<PictureFolderMode> PictureFolderModeFromNumber(int number)
{
    return optionInRange(number, PictureFolderSameName, PictureFolderGiven);
}

std::optional<FolderRange> FolderRangeFromNumber(int number)
{
    return optionInRange(number, FolderRange::All, FolderRange::SubOnly);
}

std::optional<ExportRange> ExportRangeFromNumber(int number)
{
    return optionInRange(number, ExportRange::AllRows, ExportRange::TickedRows);
}

std::optional<TickMode> TickModeFromNumber(int number)
{
    return optionInRange(number, TickMode::Tick, TickMode::Untick);
}

std::optional<ViewType> ViewTypeFromNumber(int number)
{
    return optionInRange(number, ViewType::Generic, ViewType::Paipai);
}

std::optional<FormatCode> ExportFormatFromName(QStringView name)
{
    if (name == u"tb4")
        return FormatTaobao4;
    if (name == u"tb5")
        return FormatTaobao5;
    if (name == u"paipai")
        return FormatPaipai;
    if (name == u"generic")
        return FormatYoua;
    if (name == u"shopify")
        return FormatShopify;
    if (name == u"woocommerce")
        return FormatWooCommerce;
    return std::nullopt;
}

std::optional<FormatCode> ImportFormatFromName(QStringView name)
{
    if (name == u"taobao")
        return FormatTaobao4;
    if (name == u"paipai")
        return FormatPaipai;
    if (name == u"shopify")
        return FormatShopify;
    if (name == u"woocommerce")
        return FormatWooCommerce;
    return std::nullopt;
}
