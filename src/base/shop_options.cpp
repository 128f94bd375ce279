/*
 * Converts outside numbers and command-line words into the shared option enums. Each number check
 * keeps only values between an enum's first and last members. Each word maps to a format through a
 * small fixed table.
 */
#include "base/shop_options.h"

#include <initializer_list>

namespace {

template<typename Option>
std::optional<Option> optionInRange(int number, Option first, Option last)
{
    // The enums must be numbered without gaps between first and last. For ViewType, 0 gives
    // nullopt and 2 gives Taobao.
    if (number < int(first) || number > int(last))
        return std::nullopt;
    return Option(number);
}

struct FormatWord
{
    QStringView word;
    FormatCode format;
};

// The layout a command-line word names among the words a command takes.
std::optional<FormatCode> formatOfWord(QStringView name, std::initializer_list<FormatWord> words)
{
    // The comparison is exact and case-sensitive, so "TB4" gives nullopt. The first matching word
    // wins.
    for (const FormatWord &entry : words)
        if (name == entry.word)
            return entry.format;
    return std::nullopt;
}

} // namespace

std::optional<FormatCode> FormatCodeFromNumber(int number)
{
    // Valid values run from 0 to 6.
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
    // The export word "generic" maps to FormatYoua, not FormatGeneric.
    return formatOfWord(name, {{u"tb4", FormatTaobao4}, {u"tb5", FormatTaobao5}, {u"paipai", FormatPaipai},
                               {u"generic", FormatYoua}, {u"shopify", FormatShopify},
                               {u"woocommerce", FormatWooCommerce}});
}

std::optional<FormatCode> ImportFormatFromName(QStringView name)
{
    // A single "taobao" word stands for both versions, and no import word yields FormatTaobao5 or
    // FormatYoua.
    return formatOfWord(name, {{u"taobao", FormatTaobao4}, {u"paipai", FormatPaipai}, {u"shopify", FormatShopify},
                               {u"woocommerce", FormatWooCommerce}});
}
