/*
 * Builds the catalog the benchmarks start from. It writes a generated Taobao 4.x file into a
 * temporary folder and opens a fresh store in a home under that folder. It then imports the file
 * as one category. Any failure ends the program through FailBenchmark.
 */
#include "generated_catalog.h"

#include "shop_file_generator.h"

#include "base/outcome.h"
#include "base/progress_sink.h"
#include "import/single_import.h"

#include <cstdio>
#include <cstdlib>

void FailBenchmark(const QString &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    std::exit(1);
}

GeneratedCatalog::GeneratedCatalog(qint64 records, int descriptionBytes, bool withPictures)
    : m_home(m_work.path() + QStringLiteral("/home"))
{
    const QString csv = m_work.path() + QStringLiteral("/bench.csv");
    const QString pictures = withPictures ? m_work.path() + QStringLiteral("/bench") : QString();
    GenerateTaobao4File(csv, records, descriptionBytes, 1, pictures);
    m_home.ensureRoot();
    QString error;
    if (!TakeOutcome(BringUpStore(m_dm, m_home.databasePath()), error))
        FailBenchmark(error);
    SingleImportOptions options;
    options.filePath = csv;
    options.formatCode = FormatTaobao4;
    options.importPictures = withPictures;
    options.pictureDir = pictures;
    NullProgress progress;
    if (!TakeOutcome(ImportOneFile(m_dm, m_home, options, &progress, m_category), error))
        FailBenchmark(error);
}
