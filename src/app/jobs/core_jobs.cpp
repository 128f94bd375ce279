/*
 * Wraps the import, export and conversion calls as Jobs. Each lambda takes its connection and
 * progress sinks from the JobContext. Most lambdas capture the caller's options and results by
 * reference, so those must outlive the job. The export jobs always report done and leave the real
 * result in the caller's variable.
 */
#include "app/jobs/core_jobs.h"

#include "import/directory_import.h"
#include "store/conversions.h"
#include "store/catalog_connection.h"
#include "store/store_attempt.h"

Job ImportFileJob(const Home &home, SingleImportOptions &options, qint64 &targetId)
{
    // All three are captured by reference; ImportOneFile writes the new target back into targetId.
    return [&home, &options, &targetId](JobContext &job) {
        return ImportOneFile(job.dm, home, options, &job.records, targetId);
    };
}

Job ImportFolderJob(const Home &home, qint64 topTarget, FormatCode &formatCode, QStringList &skipped, int &linkedOutside)
{
    return [&home, topTarget, &formatCode, &skipped, &linkedOutside](JobContext &job) {
        return ImportFileList(job.dm, home, topTarget, formatCode, &job.files, &job.records, &skipped,
                              &linkedOutside);
    };
}

Job ExportCategoryJob(const Home &home, const ExportOptions &options, ExportResult &result)
{
    // options is copied into the job, while result is written into the caller's variable.
    return [&home, options, &result](JobContext &job) {
        result = ExportSingleCategory(job.dm, home, options, &job.messages, &job.records);
        return Outcome<>::done();
    };
}

Job ExportListJob(const Home &home, FormatCode format, const ProductFileSettings &productFile, ExportRunResult &result,
                  bool fitPictures)
{
    // format, productFile and fitPictures are copied into the job.
    return [&home, format, productFile, &result, fitPictures](JobContext &job) {
        result = ExportFileList(job.dm, home, format, job.messages, {&job.files, &job.records}, productFile,
                                fitPictures);
        return Outcome<>::done();
    };
}

Outcome<> RunUnitOfWork(JobContext &job, const std::function<Outcome<>(CatalogConnection &)> &work)
{
    return RunStoreWork(job.dm, [&] {
        const Outcome<> outcome = work(job.dm);
        // Work that finished after a cancel reports cancelled, so RunStoreWork rolls it back.
        return outcome.isDone() && job.records.isCancelled() ? Outcome<>::cancelled() : outcome;
    });
}

Job ConvertForBrowsingJob(FormatCode formatCode, qint64 cID)
{
    return [formatCode, cID](JobContext &job) {
        // Converts just the one category as a single unit of work.
        return RunUnitOfWork(job, [&](CatalogConnection &dm) { return ConvertBaseToNative(dm, formatCode, {cID}); });
    };
}
