#pragma once

#include <QString>

#include <optional>

// The layouts a check looks at an item for. Taobao 4.x and 5.x share their rules; more targets
// (other marketplaces) join this list with rules of their own.
enum class CheckTarget { Taobao4, Taobao5, Paipai };

// The names the command line takes: taobao4 (tb4), taobao5 (tb5), paipai.
std::optional<CheckTarget> CheckTargetFromName(const QString &name);
QString CheckTargetName(CheckTarget target);
// The target of an export format code (1, 2, 3); none for a layout that has no checks.
std::optional<CheckTarget> CheckTargetOfFormat(int formatCode);
bool IsTaobaoTarget(CheckTarget target);
