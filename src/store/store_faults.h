#pragma once

#include <QString>

// A fault a test plants in the store: the nth commit of a unit of work from now on fails as a
// full disk makes it fail ("database or disk is full"), and the unit is rolled back.
namespace StoreFaults {

void failCommit(int nth = 1);
void clear();

// For the catalog connection: true (with the message) when this commit must fail.
bool commitFails(QString &error);

} // namespace StoreFaults
