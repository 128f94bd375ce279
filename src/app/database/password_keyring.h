#pragma once

#include <QString>

// The server passwords the user asked Rowshift to remember, kept in the desktop's keyring
// (Secret Service, KWallet) under the server's user, host, port and database; settings.ini never
// holds one. A keyring that is missing or does not answer within the time limit reads as "not
// remembered" and refuses to store: nothing waits for it longer.
namespace PasswordKeyring {

// The keyring entry of a connection string's server login.
QString AccountOf(const QString &connection);

// The remembered password; empty when there is none or the keyring cannot be reached.
QString read(const QString &account, int timeoutMs = 3000);
// False and the keyring's reason when the password could not be stored.
bool write(const QString &account, const QString &password, QString &error, int timeoutMs = 3000);
// Forgets a password that the server no longer takes.
void forget(const QString &account, int timeoutMs = 3000);

} // namespace PasswordKeyring
