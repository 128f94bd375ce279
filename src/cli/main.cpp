/*
 * Entry point of the command-line tool. It sets up Qt, Ctrl+C handling and the interface language,
 * strips the global options that come before the command, and dispatches to the matching run
 * function. Global options are read only up to the first argument that does not start with "--";
 * that argument is the command, and the ones after it go to that command's run function. The help
 * goes to stdout for --help, and to stderr with ExitUsage for any mistake. The database source
 * comes from an environment variable unless --db overrides it.
 */
#include "cli_commands.h"
#include "interrupt.h"

#include "base/home.h"
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// The full help for every command, built from three translated pieces joined together.
QString usage()
{
    return QCoreApplication::translate("Cli",
        "用法：rowshift-cli [--home DIR] [--db CONN] [--lang zh|en] COMMAND [ARGS]\n"
        "  --db CONN                  使用数据库服务器上的目录，例如\n"
        "                             Driver=QPSQL;Host=H;Port=5432;Database=D;User=U;SslMode=require\n"
        "                             （也可用环境变量 ROWSHIFT_DB；密码来自 PGPASSWORD 或 ~/.pgpass）\n"
        "命令：\n"
        "  categories                 列出所有分类\n"
        "  import FILE [--from taobao|paipai|shopify|woocommerce] [--pictures DIR] [--into CID [--rename]]\n"
        "                             导入一个CSV文件，输出目标分类编号\n"
        "  import-dir DIR [--from taobao|paipai] [--range all|main|sub] [--prefix P] [--suffix S]\n"
        "             [--pictures same|images|none|DIR] [--into CID [--rename]]\n"
        "                             导入整个目录\n"
        "  export CID --to tb4|tb5|paipai|generic|shopify|woocommerce -o FILE [--ticked]\n"
        "             [--pictures same|images|none] [--existing overwrite|merge|fail] [--no-check]\n"
        "             [--image-base-url URL] [--vendor NAME] [--handles title|code]\n"
        "                             导出一个分类（先检查商品，在标准错误输出中说明问题数）\n"
        "  export-tree CID[,CID...] --to tb4|tb5|paipai|generic|shopify|woocommerce -o DIR\n"
        "             [--range all|main|sub] [--prefix P] [--suffix S] [--pictures same|images|none|DIR]\n"
        "             [--existing overwrite|merge|ignore|fail] [--image-base-url URL] [--vendor NAME]\n"
        "             [--handles title|code]\n"
        "                             导出多个分类（含子分类）到目录\n"
        "  convert FILE --to tb4|tb5|paipai|shopify|woocommerce -o OUT [--from taobao|paipai]\n"
        "             [--pictures DIR] [--image-base-url URL] [--vendor NAME] [--handles title|code]\n"
        "             [--no-check]\n"
        "                             把一个文件转换为另一种格式\n"
        "  Shopify/WooCommerce:       --image-base-url 图片上传后的网址前缀，--vendor 店铺名称，\n"
        "                             --handles code 用商家编码生成 Handle\n"
        "  edit CID[,CID...] [--with-sub] [--ticked] OPERATION... [--dry-run]\n"
        "                             批量编辑商品（rowshift-cli edit --help 列出操作）\n"
        "  check CID[,CID...] --for taobao4|taobao5|paipai [--ticked]\n"
        "                             检查商品是否符合目标格式的要求，每个问题一行；有错误时退出码为 1\n"
        "  undo-edit [EDIT_ID]        撤销一次批量编辑（默认最近一次）\n"
        "  edits                      列出最近的批量编辑：编号、时间、电脑/用户、范围、摘要\n"
        "  show ITEM                  显示一个商品及其规格（属性、值的名称、每个规格的价格、数量和商家编码）\n"
        "  copy-store --to CONN|FILE  把全部数据（分类、商品、描述文件和图片）复制到另一个空的数据库\n"
        "  copy-store --from CONN|FILE\n"
        "                             从另一个数据库把全部数据复制到当前的空数据库\n"
        "  upload-media               把主目录 desc/ 和 images/ 中服务器数据库（--db）还没有的文件上传到服务器\n")
        + QCoreApplication::translate("Cli",
        "  find TEXT [--category CID] [--price MIN:MAX] [--quantity MIN:MAX]\n"
        "           [--problems [--for taobao4|taobao5|paipai]]\n"
        "                             查找标题、商家编码或SKU编码含有TEXT的商品（含子分类），输出编号、分类和标题；\n"
        "                             --problems 只列出检查发现问题的商品（默认按 taobao5 检查）\n")
        + QCoreApplication::translate("Cli",
        "  check 的 --for 也可以是 shopify 或 woocommerce（另有 --image-base-url URL、--handles title|code，同 export）\n"
        "  export-tree 也先检查商品（--no-check 跳过）\n"
        "  export、export-tree、convert 的 --fit-pictures：\n"
        "                             导出的图片按目标平台的要求调整（转为 JPEG、缩小尺寸或文件大小），图片库中的原图不变\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rowshift"));
    CatchInterrupt();
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    QString homeDir;
    // The language is known before any text is written, wherever --lang stands among the options.
    const QString language = LanguageOption(args);
    // A null result means no --lang was given. An unreadable language installs the Chinese
    // translations and prints the help, ending with ExitUsage.
    if (!language.isNull() && !ParseInterfaceLanguage(language)) {
        InstallTranslations(InterfaceLanguage::Chinese);
        err << usage();
        return ExitUsage;
    }
    // --home is looked up anywhere in the arguments, before the option loop, so the language
    // choice can use that home's settings. A --home with nothing after it counts as no home.
    const int homeAt = int(args.indexOf(QStringLiteral("--home")));
    const QString homeOption = homeAt >= 0 && homeAt + 1 < args.size() ? args.at(homeAt + 1) : QString();
    InstallTranslations(ChooseInterfaceLanguage(args, Home::resolve(homeOption)));
    QString source = qEnvironmentVariable("ROWSHIFT_DB");
    // Example: "--db X --home H export 5 --to tb5 -o f.csv" consumes the first four arguments and
    // leaves "export" as the command.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        // An option whose value is missing, such as a trailing --home, falls through to the usage
        // error below.
        if (option == QLatin1String("--home") && !args.isEmpty()) {
            homeDir = args.takeFirst();
        } else if (option == QLatin1String("--lang") && !args.isEmpty()) {
            args.takeFirst();
        } else if (option.startsWith(QLatin1String("--lang="))) {
            // --lang=VALUE carries its value in the same argument, so no further argument is
            // taken.
            continue; // read above
        } else if (option == QLatin1String("--db") && !args.isEmpty()) {
            source = args.takeFirst();
        } else if (option == QLatin1String("--help")) {
            out << usage();
            return ExitOk;
        } else {
            err << usage();
            return ExitUsage;
        }
    }
    // Global options with no command after them are a usage error.
    if (args.isEmpty()) {
        err << usage();
        return ExitUsage;
    }

    // When --home is absent, Home::resolve receives an empty string.
    const Home home = Home::resolve(homeDir);
    const CliContext context{home, out, err, source};
    const QString command = args.takeFirst();
    // Each command gets the shared context and the arguments after the command word. Only convert
    // also learns whether --home was given, which decides between that home and a temporary one.
    const std::map<QString, std::function<int(const CliContext &, const QStringList &)>> commands = {
        {QStringLiteral("categories"), runCategories},
        {QStringLiteral("import"), runImport},
        {QStringLiteral("import-dir"), runImportDir},
        {QStringLiteral("export"), runExport},
        {QStringLiteral("export-tree"), runExportTree},
        {QStringLiteral("edit"), runEdit},
        {QStringLiteral("check"), runCheck},
        {QStringLiteral("undo-edit"), runUndoEdit},
        {QStringLiteral("edits"), runEdits},
        {QStringLiteral("show"), runShow},
        {QStringLiteral("copy-store"), runCopyStore},
        {QStringLiteral("upload-media"), runUploadMedia},
        {QStringLiteral("find"), runFind},
        {QStringLiteral("convert"),
         [&](const CliContext &c, const QStringList &a) { return runConvert(c, a, !homeDir.isEmpty()); }},
    };
    // An unknown command prints the help to stderr and exits with ExitUsage.
    const auto it = commands.find(command);
    if (it == commands.end()) {
        err << usage();
        return ExitUsage;
    }
    return it->second(context, args);
}
