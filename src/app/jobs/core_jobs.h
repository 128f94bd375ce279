#pragma once

#include "app/jobs/job.h"

#include "export/category_export.h"
#include "export/export_file_list.h"
#include "import/single_import.h"

class Home;

// The long operations of the desktop program as jobs. Their options and results live with the
// caller, which reads them after the job has ended.

// One shop file into a category; targetId as ImportOneFile gives it. Progress: records.
Job ImportFileJob(const Home &home, SingleImportOptions &options, qint64 &targetId);
// Every file of the import list (see ImportFileList). Progress: files and records.
// skipped: the listed files of the other marketplace, left out of the run; linkedOutside: the
// pictures and descriptions left out because they link out of their folder.
Job ImportFolderJob(const Home &home, qint64 topTarget, FormatCode &formatCode, QStringList &skipped, int &linkedOutside);
// One category into one file. The outcome is done whenever the export ran; result tells how.
Job ExportCategoryJob(const Home &home, const ExportOptions &options, ExportResult &result);
// Every row of the export list, asking through the job's messages. Progress: files and rows.
Job ExportListJob(const Home &home, FormatCode format, const ProductFileSettings &productFile, ExportRunResult &result,
                  bool fitPictures = false);
// Runs work on the job's connection as one unit of work: committed when the work is done and
// the job was not cancelled meanwhile, else rolled back (a store failure fails the job).
Outcome<> RunUnitOfWork(JobContext &job, const std::function<Outcome<>(CatalogConnection &)> &work);

// A category's generic rows turned into a native form, as one unit of work a cancel takes back.
Job ConvertForBrowsingJob(FormatCode formatCode, qint64 cID);
