#pragma once

#include "app/ports/UpdateDriver.h"
#include "app/update/KivoUpdaterDelegate.h"
#include "app/update/KivoUserDriverDelegate.h"
#include "app/update/UpdateItem.h"
#include "app/update/UpdateSession.h"
#include "platform/linux/PackageKitTransaction.h"

#include <QDBusConnection>
#include <QPointer>
#include <QString>

#include <functional>

namespace kivo {

// Updates through the package manager that installed Kivo: where Kivo runs from its Debian package and
// PackageKit is on the system bus, a check refreshes the package lists and asks PackageKit for the
// updates of Kivo's package; installing one goes through PackageKit (and its own authentication
// prompt), after which Kivo quits and starts again. Anywhere else no check is offered.
class PackageManagerUpdateDriver : public QObject, public UpdateDriver {
    Q_OBJECT

public:
    struct Setup {
        // The running program, and the list of the files its package installed (dpkg's record).
        QString programPath;
        QString packageFileList = QStringLiteral("/var/lib/dpkg/info/kivo.list");
        QString packageName = QStringLiteral("kivo");
        QString runningVersion;
        int checkDeadlineMs = 120'000;
        // Installing waits on the administrator's password.
        int installDeadlineMs = 900'000;
    };

    PackageManagerUpdateDriver(QDBusConnection systemBus, Setup setup, QObject* parent = nullptr);
    ~PackageManagerUpdateDriver() override;

    // After an install: quit (approved by then) and start the installed program again.
    std::function<void()> onRestart;
    // Starts `program` once the process `pid` has ended (or after 30 seconds), detached from Kivo.
    static bool startAfterExit(const QString& program, qint64 pid);

    void start(KivoUpdaterDelegate& updaterDelegate, KivoUserDriverDelegate& userDriverDelegate) override;
    bool canCheckForUpdates() const override { return session_.canCheck(); }
    void checkForUpdates() override;
    UpdateSession* session() override { return &session_; }

    bool runsFromPackage() const;

private:
    using Outcome = PackageKitTransaction::Outcome;

    void probe();
    void run(const QString& method, const QVariantList& arguments, int deadlineMs,
             std::function<void(const Outcome&)> then);
    void checked(const Outcome& outcome);
    void install();
    void failed(const char* step, const Outcome& outcome);
    void dismissed();

    QDBusConnection bus_;
    Setup setup_;
    QPointer<KivoUpdaterDelegate> updaterDelegate_;
    QPointer<KivoUserDriverDelegate> userDriverDelegate_;
    UpdateSession session_;
    QPointer<PackageKitTransaction> transaction_;
    bool available_ = false;
    QString foundPackageId_;
    UpdateItem found_;
};

} // namespace kivo
