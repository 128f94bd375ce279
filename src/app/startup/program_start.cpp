/*
 * Brings the program up before the main window. It opens the catalog, either a server from a
 * connection string or the home's Data.db, loads all settings, and returns an AppContext built
 * over the catalog and settings it owns. openCatalog loops until a connection works or the user
 * quits: it tries the keyring's password once when a server asks for one, and otherwise shows the
 * start-up failure dialog. A password entered with "remember" ticked is written to the keyring
 * once it connects.
 */
#include "app/startup/program_start.h"

#include "app/database/connection_source.h"
#include "app/database/password_keyring.h"
#include "app/database/startup_failure_dialog.h"
#include "app/widgets/dialog_widgets.h"
#include "app/widgets/message_boxes.h"
#include "settings/settings.h"
#include "store/catalog_connection.h"
#include "store/connection_string.h"

namespace {

QString withPassword(const QString &connection, const QString &password)
{
    // Only the password field changes; the connection string is parsed and then rendered again.
    ConnectionFields fields = ParseConnectionFields(connection);
    fields.password = password;
    return ConnectionFieldsText(fields);
}

} // namespace

ProgramStart::ProgramStart(const Home &home, std::unique_ptr<Settings> settings)
    : m_home(home)
    , m_settings(settings ? std::move(settings) : std::make_unique<Settings>(home.settingsDir()))
    , m_catalog(std::make_unique<CatalogConnection>())
{
}

ProgramStart::~ProgramStart() = default;

std::optional<AppContext> ProgramStart::bringUp()
{
    if (!openCatalog())
        return std::nullopt;
    // If the settings fail to load, start-up ends with an error box, even though the catalog is
    // already open.
    if (!m_settings->LoadSettings(SettingsSection::All)) {
        MessageBoxes::error(nullptr, ProgramCaption(), SettingsLoadFailureText(m_settings->errorString()));
        return std::nullopt;
    }
    return AppContext{*m_catalog, nullptr, m_home, *m_settings};
}

bool ProgramStart::openHomeCatalog(QString &reason)
{
    QString detail;
    // The home folder must exist before Data.db can be opened; a failure builds its reason with
    // QuestionErrorText.
    if (!m_home.ensureRoot(&detail)) {
        reason = QuestionErrorText(tr("创建数据库失败，错误信息："), detail);
        return false;
    }
    return TakeOutcome(BringUpStore(*m_catalog, m_home.databasePath()), reason);
}

// A catalog that cannot be opened does not end the program at once: the user may try again (with
// the password a server asked for), work on the home's Data.db instead of a server, or quit.
bool ProgramStart::openCatalog()
{
    // Without a --db source, the saved connection settings pick the source; if that section fails
    // to load, the source stays empty and the home's Data.db is used.
    if (m_catalogSource.isEmpty() && m_settings->LoadSettings(SettingsSection::ConnSet))
        m_catalogSource = SavedServerSource(m_settings->record().ConnSelect, m_settings->record().ConnString);
    bool server = IsConnectionString(m_catalogSource);
    bool keyringRead = false;
    bool remember = false;
    for (;;) {
        QString reason;
        if (server ? TakeOutcome(BringUpSource(*m_catalog, m_catalogSource), reason) : openHomeCatalog(reason)) {
            if (server && remember)
                rememberPassword();
            return true;
        }
        if (reason.isEmpty()) // a failure always stops here, also one that came without a message
            reason = tr("未知错误");
        // Only a server failure whose reason ServerAskedForPassword recognises leads to a password
        // prompt.
        const bool askPassword = server && ServerAskedForPassword(reason);
        if (askPassword && !keyringRead) {
            keyringRead = true; // the keyring is asked only once the server wants a password
            const QString remembered = PasswordKeyring::read(PasswordKeyring::AccountOf(m_catalogSource));
            if (!remembered.isEmpty()) {
                m_catalogSource = withPassword(m_catalogSource, remembered);
                // The loop retries with the keyring password without showing the dialog; if that
                // retry fails too, keyringRead is already set, so the dialog appears next.
                continue;
            }
        }
        // The Data.db path is passed only when a server failed.
        TStartupFailureDlg dialog({reason, server ? m_home.databasePath() : QString(), askPassword, askPassword});
        MessageBoxes::runModal(dialog);
        switch (dialog.choice()) {
        case StartupChoice::Quit:
            return false;
        case StartupChoice::OpenDataDb:
            // The next pass of the loop opens the home's Data.db through openHomeCatalog.
            server = false;
            break;
        case StartupChoice::Retry:
            // A retry without a password request keeps the source unchanged.
            if (askPassword) {
                m_catalogSource = withPassword(m_catalogSource, dialog.password());
                remember = dialog.rememberPassword();
            }
            break;
        }
    }
}

void ProgramStart::rememberPassword()
{
    // The password is read back from the source that just connected, which holds the one entered
    // in the dialog.
    const QString password = ParseConnectionFields(m_catalogSource).password;
    QString error;
    // A failed keyring write only informs the user; start-up still counts as successful.
    if (!PasswordKeyring::write(PasswordKeyring::AccountOf(m_catalogSource), password, error))
        MessageBoxes::inform(nullptr, ProgramCaption(), tr("密码没有保存到系统密钥环：") + error);
}
