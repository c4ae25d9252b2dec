#include "app/update/UpdateSession.h"

namespace kivo {

void UpdateSession::setCanCheck(bool canCheck) {
    if (canCheck_ == canCheck)
        return;
    canCheck_ = canCheck;
    emit canCheckChanged(canCheck);
}

void UpdateSession::moveTo(Stage stage, const QString& version) {
    stage_ = stage;
    version_ = version;
    failure_ = Failure::none;
    details_.clear();
    emit changed();
}

void UpdateSession::fail(Failure failure, const QString& details) {
    stage_ = Stage::failed;
    failure_ = failure;
    details_ = details;
    emit changed();
}

} // namespace kivo
