#pragma once

#include "base/home.h"
#include "store/catalog_connection.h"

#include <QString>
#include <QTemporaryDir>

// A fresh home in a temporary folder holding one category imported from a generated Taobao 4.x
// file: the starting point of the benchmarks that edit, check or export a catalog.
class GeneratedCatalog
{
public:
    // Exits the program with the reason when the file cannot be made or imported.
    GeneratedCatalog(qint64 records, int descriptionBytes, bool withPictures);

    const Home &home() const { return m_home; }
    CatalogConnection &dm() { return m_dm; }
    qint64 category() const { return m_category; }
    QString workPath() const { return m_work.path(); }

private:
    QTemporaryDir m_work;
    Home m_home;
    CatalogConnection m_dm;
    qint64 m_category = 0;
};

// Prints the message on stderr and ends the benchmark.
[[noreturn]] void FailBenchmark(const QString &error);
