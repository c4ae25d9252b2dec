#pragma once

#include "app/errors/ReportedError.h"

namespace kivo {

// Routine outcomes (logged at info level, never reported): codes 1001 and 1206 of the update framework's
// own error domain, and PackageKit's "no network" (2) and "not authorized" (48): a refused password is
// the user's answer.
namespace UpdateErrorClassification {

inline constexpr const char* kUpdateErrorDomain = "SUSparkleErrorDomain";
inline constexpr const char* kPackageKitErrorDomain = "org.freedesktop.PackageKit";
// Codes of that domain for what PackageKit itself did not say: a failed bus call, no answer in time.
inline constexpr qint64 kPackageKitBusError = -1;
inline constexpr qint64 kPackageKitTimeout = -2;

bool isExpected(const ReportedError& error);

} // namespace UpdateErrorClassification
} // namespace kivo
