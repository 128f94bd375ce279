#pragma once

#include "app/app_context.h"
#include "base/home.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class CatalogConnection;
class Settings;

// What the program brings up before its main window exists: the catalog connection, open on the
// chosen catalog, and the home's settings, read. It owns both while the program runs; the main
// window is built from the context it hands out.
class ProgramStart
{
    Q_DECLARE_TR_FUNCTIONS(ProgramStart)
public:
    // Without a settings object the home's settings folder is read.
    explicit ProgramStart(const Home &home, std::unique_ptr<Settings> settings = nullptr);
    ~ProgramStart();
    ProgramStart(const ProgramStart &) = delete;
    ProgramStart &operator=(const ProgramStart &) = delete;

    // A server catalog to open instead of the home's Data.db (a connection string).
    void setCatalogSource(const QString &source) { m_catalogSource = source; }

    // Opens the catalog, asking the user what to do while it fails, then reads the settings.
    // Empty when the program must end without a window: the user chose to quit, or has been told why.
    std::optional<AppContext> bringUp();

    CatalogConnection &catalog() const { return *m_catalog; }
    Settings &settings() const { return *m_settings; }

private:
    bool openCatalog();
    bool openHomeCatalog(QString &reason);
    void rememberPassword();

    Home m_home;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<CatalogConnection> m_catalog;
    QString m_catalogSource;
};
