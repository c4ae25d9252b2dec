#pragma once

#include <QObject>
#include <QString>

namespace kivo {

// One run of the update interface, as the update window shows it: a check, what it found, the install
// and how either ended. The driver moves it along; the window's buttons come back as requests.
class UpdateSession : public QObject {
    Q_OBJECT

public:
    enum class Stage { idle, checking, upToDate, available, installing, failed };
    // Why a check or an install failed, as far as the user can act on it.
    enum class Failure { none, network, authorization, repository, timeout, other };

    using QObject::QObject;

    Stage stage() const { return stage_; }
    Failure failure() const { return failure_; }
    // The version found (available, installing) or running (up to date).
    QString version() const { return version_; }
    // The package manager's own words about a failure, untranslated.
    QString details() const { return details_; }
    bool canCheck() const { return canCheck_; }

    void setCanCheck(bool canCheck);
    void moveTo(Stage stage, const QString& version = {});
    void fail(Failure failure, const QString& details);

signals:
    void changed();
    void canCheckChanged(bool canCheck);
    // The window's Install button.
    void installRequested();
    // The window was closed: a running check stops; an install goes on.
    void dismissed();

private:
    Stage stage_ = Stage::idle;
    Failure failure_ = Failure::none;
    QString version_;
    QString details_;
    bool canCheck_ = false;
};

} // namespace kivo
