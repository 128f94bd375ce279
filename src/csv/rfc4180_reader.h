#pragma once

#include "base/outcome.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// A strict reader of comma-separated files as RFC 4180 defines them (UTF-8, records ended by
// CR LF, the last one optionally not): a quote inside an unquoted field, a bare CR or LF outside
// quotes, text after a closing quote, an unclosed quote, bytes that are not UTF-8 or a record
// with another number of fields than the first is refused with its record number (1 = header).
using Rfc4180Records = QList<QStringList>;
Outcome<Rfc4180Records> ReadRfc4180(const QByteArray &bytes);
