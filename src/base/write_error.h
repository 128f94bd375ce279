#pragma once

#include <QString>

class QFileDevice;

// The reason a file could not be written, in words the user understands: a full disk or an
// exhausted quota is named as such, other errors by the system's text for them.
QString WriteErrorText(int code);
// The same for a QFile or QSaveFile that failed; code is errno as it was right after the failure.
// Qt leaves "Unknown error" for some failures (a short write, a failed flush): the code then
// tells the reason.
QString WriteErrorText(const QFileDevice &file, int code);
