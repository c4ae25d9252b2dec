#include "app/update/UpdateErrorClassification.h"

namespace kivo::UpdateErrorClassification {

bool isExpected(const ReportedError& error) {
    if (error.domain == QLatin1String(kPackageKitErrorDomain))
        return error.code == 2 || error.code == 48;
    return error.domain == QLatin1String(kUpdateErrorDomain) && (error.code == 1001 || error.code == 1206);
}

} // namespace kivo::UpdateErrorClassification
