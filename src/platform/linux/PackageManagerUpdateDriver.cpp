/*
 * Offers updates of Kivo's own system package through PackageKit. It drives an UpdateSession and
 * reports to the updater and user-driver delegates. start checks that the running program belongs
 * to the package, then probes the bus for PackageKit to enable checking. A check runs RefreshCache
 * and then GetUpdates, keeps the entries carrying Kivo's package name, and moves the session to
 * upToDate or available. An install request runs UpdatePackages for the found id and, on success,
 * calls onRestart. Every call goes through run, whose transaction_ holds only the newest
 * transaction.
 */
#include "platform/linux/PackageManagerUpdateDriver.h"

#include "app/update/UpdateErrorClassification.h"
#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <set>

namespace kivo {

namespace {

// PackageKit's filter bit "none" and transaction flag "only trusted".
constexpr qulonglong kFilterNone = 1ULL << 1;
constexpr qulonglong kOnlyTrusted = 1ULL << 1;
const QString kPackageKit = QStringLiteral("org.freedesktop.PackageKit");

// The tests run in order: deadline first, then no network, then refusal by PackageKit or by bus
// authorization, then the repository codes. Anything else counts as other. For example, a bus
// error ending in .NotAuthorized is authorization.
UpdateSession::Failure failureOf(const PackageKitTransaction::Outcome& outcome) {
    // Repository trouble: a source that cannot be fetched, found, read or trusted.
    static const std::set<int> repository{5, 10, 19, 30, 31, 33, 37, 43, 50, 51, 64};
    if (outcome.timedOut)
        return UpdateSession::Failure::timeout;
    if (outcome.errorCode == static_cast<int>(PackageKitTransaction::kErrorNoNetwork))
        return UpdateSession::Failure::network;
    if (outcome.errorCode == static_cast<int>(PackageKitTransaction::kErrorNotAuthorized) ||
        outcome.busError.endsWith(QLatin1String(".RefusedByPolicy")) ||
        outcome.busError.endsWith(QLatin1String(".NotAuthorized")) ||
        outcome.busError == QLatin1String("org.freedesktop.DBus.Error.AccessDenied"))
        return UpdateSession::Failure::authorization;
    if (repository.count(outcome.errorCode))
        return UpdateSession::Failure::repository;
    return UpdateSession::Failure::other;
}

ReportedError reportedError(const PackageKitTransaction::Outcome& outcome) {
    // The code is the timeout constant, else PackageKit's own code when one came, else the
    // bus-error constant.
    const qint64 code = outcome.timedOut         ? UpdateErrorClassification::kPackageKitTimeout
                        : outcome.errorCode >= 0 ? outcome.errorCode
                                                 : UpdateErrorClassification::kPackageKitBusError;
    QString description = outcome.details;
    // For example, busError org.freedesktop.DBus.Error.AccessDenied with details x gives
    // "org.freedesktop.DBus.Error.AccessDenied: x". A timeout replaces the whole text.
    if (!outcome.busError.isEmpty())
        description = outcome.busError + QStringLiteral(": ") + description;
    if (outcome.timedOut)
        description = QStringLiteral("PackageKit did not answer in time");
    return {QString::fromLatin1(UpdateErrorClassification::kPackageKitErrorDomain), code, description};
}

// `name;version;arch;data`
QString packageName(const QString& packageId) {
    return packageId.section(QLatin1Char(';'), 0, 0);
}
// The program's own version, as it names itself: Debian's epoch ("1:") and revision ("-1") set aside.
QString packageVersion(const QString& packageId) {
    QString version = packageId.section(QLatin1Char(';'), 1, 1);
    // For example, kivo;1:2.3.4-1;amd64;main gives 1:2.3.4-1, then 2.3.4-1 after the colon;
    // lastIndexOf finds '-' at 5, leaving 2.3.4. Without a colon, indexOf gives -1, so the whole
    // string stays.
    version = version.mid(version.indexOf(QLatin1Char(':')) + 1);
    const qsizetype revision = version.lastIndexOf(QLatin1Char('-'));
    // Requiring revision > 0 keeps a version that begins with '-' whole.
    return revision > 0 ? version.left(revision) : version;
}

} // namespace

PackageManagerUpdateDriver::PackageManagerUpdateDriver(QDBusConnection systemBus, Setup setup,
                                                       QObject* parent)
    : QObject(parent), bus_(std::move(systemBus)), setup_(std::move(setup)) {
    connect(&session_, &UpdateSession::installRequested, this, &PackageManagerUpdateDriver::install);
    connect(&session_, &UpdateSession::dismissed, this, &PackageManagerUpdateDriver::dismissed);
}

PackageManagerUpdateDriver::~PackageManagerUpdateDriver() {
    // A running transaction is asked to stop; as a child of this object, it is deleted with it.
    if (transaction_)
        transaction_->cancel();
}

bool PackageManagerUpdateDriver::runsFromPackage() const {
    // Canonical paths resolve symlinks and are empty for a missing file, so a program started
    // through a link still matches its installed path.
    const QString program = QFileInfo(setup_.programPath).canonicalFilePath();
    QFile list(setup_.packageFileList);
    if (program.isEmpty() || !list.open(QIODevice::ReadOnly))
        return false;
    // dpkg's record names every path the package installed, one a line.
    while (!list.atEnd()) {
        const QString path = QString::fromUtf8(list.readLine()).trimmed();
        if (!path.isEmpty() && QFileInfo(path).canonicalFilePath() == program)
            return true;
    }
    return false;
}

void PackageManagerUpdateDriver::start(KivoUpdaterDelegate& updaterDelegate,
                                       KivoUserDriverDelegate& userDriverDelegate) {
    updaterDelegate_ = &updaterDelegate;
    userDriverDelegate_ = &userDriverDelegate;
    // Outside the package the probe is skipped, so nothing here enables checking.
    if (!runsFromPackage()) {
        qCInfo(lcUpdate, "Kivo does not run from its package: updates come from the package manager");
        return;
    }
    probe();
}

void PackageManagerUpdateDriver::probe() {
    // PackageKit is there when it runs or the bus can start it.
    auto pending = std::make_shared<int>(2);
    auto found = std::make_shared<bool>(false);
    for (const char* method : {"ListNames", "ListActivatableNames"}) {
        const auto message = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QString::fromLatin1(method));
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, pending, found](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QStringList> reply = *call;
                    if (!reply.isError() && reply.value().contains(kPackageKit))
                        *found = true;
                    if (--*pending > 0)
                        return;
                    if (*found) {
                        qCInfo(lcUpdate, "Updates through PackageKit");
                    } else {
                        qCInfo(lcUpdate,
                               "PackageKit is not on the system bus: updates come from the package manager");
                    }
                    // available_ is kept so that later steps can give checking back.
                    available_ = *found;
                    session_.setCanCheck(available_);
                });
    }
}

void PackageManagerUpdateDriver::run(const QString& method, const QVariantList& arguments, int deadlineMs,
                                     std::function<void(const Outcome&)> then) {
    auto* transaction = new PackageKitTransaction(bus_, method, arguments, deadlineMs, this);
    transaction_ = transaction;
    connect(transaction, &PackageKitTransaction::finished, this,
            [this, transaction, then = std::move(then)](const Outcome& outcome) {
                // Each transaction is deleted after its signal, whether or not its outcome is
                // used. One that is no longer transaction_ ends here without calling then.
                transaction->deleteLater();
                if (transaction_ != transaction)
                    return; // dismissed meanwhile
                transaction_ = nullptr;
                then(outcome);
            });
    transaction->start();
}

void PackageManagerUpdateDriver::checkForUpdates() {
    // Nothing runs before start has given the delegates, or while a check or install has turned
    // canCheck off.
    if (!updaterDelegate_ || !session_.canCheck())
        return;
    session_.setCanCheck(false);
    session_.moveTo(UpdateSession::Stage::checking);
    qCInfo(lcUpdate, "PackageKit: refreshing the package lists");
    // RefreshCache's argument is PackageKit's force flag, passed as false. GetUpdates runs only
    // after a successful refresh, so a refresh failure is reported as the refresh step.
    run(QStringLiteral("RefreshCache"), {false}, setup_.checkDeadlineMs, [this](const Outcome& refreshed) {
        if (!refreshed.succeeded) {
            failed("refresh", refreshed);
            return;
        }
        run(QStringLiteral("GetUpdates"), {QVariant::fromValue(kFilterNone)}, setup_.checkDeadlineMs,
            [this](const Outcome& updates) { checked(updates); });
    });
}

void PackageManagerUpdateDriver::checked(const Outcome& outcome) {
    if (!outcome.succeeded) {
        failed("check", outcome);
        return;
    }
    QStringList ours;
    // GetUpdates lists every upgradable package; only ids whose name equals setup_.packageName
    // count.
    std::copy_if(outcome.packages.begin(), outcome.packages.end(), std::back_inserter(ours),
                 [this](const QString& id) { return packageName(id) == setup_.packageName; });
    session_.setCanCheck(available_);
    if (ours.isEmpty()) {
        // With no update, the session shows the running version and the cycle ends with no error.
        session_.moveTo(UpdateSession::Stage::upToDate, setup_.runningVersion);
        if (updaterDelegate_)
            updaterDelegate_->didFinishUpdateCycle(std::nullopt);
        return;
    }
    // One update per architecture at most; the last reported is as good as any.
    foundPackageId_ = ours.last();
    const QString version = packageVersion(foundPackageId_);
    // The same stripped version fills both version fields; displayVersionString is what install
    // later shows.
    found_ = UpdateItem{version, version, std::nullopt};
    qCInfo(lcUpdate, "PackageKit offers %s", qUtf8Printable(foundPackageId_));
    session_.moveTo(UpdateSession::Stage::available, version);
}

void PackageManagerUpdateDriver::install() {
    // Only an offer found by the last check can be installed; a request in any other stage is
    // ignored.
    if (session_.stage() != UpdateSession::Stage::available || foundPackageId_.isEmpty())
        return;
    session_.setCanCheck(false);
    session_.moveTo(UpdateSession::Stage::installing, found_.displayVersionString);
    qCInfo(lcUpdate, "PackageKit: installing %s", qUtf8Printable(foundPackageId_));
    // UpdatePackages takes the transaction flags and the list of ids: here, the single found id.
    run(QStringLiteral("UpdatePackages"), {QVariant::fromValue(kOnlyTrusted), QStringList{foundPackageId_}},
        setup_.installDeadlineMs, [this](const Outcome& outcome) {
            if (!outcome.succeeded) {
                failed("install", outcome);
                return;
            }
            // The new program is in place: mark its version and approve the quit that starts it.
            if (updaterDelegate_)
                updaterDelegate_->willInstallUpdate(found_);
            if (onRestart)
                onRestart();
        });
}

void PackageManagerUpdateDriver::failed(const char* step, const Outcome& outcome) {
    qCWarning(lcUpdate, "PackageKit %s failed: code=%d %s", step, outcome.errorCode,
              qUtf8Printable(outcome.details));
    // The session is told first and checking is given back, so the user can retry, before the
    // delegates hear of it.
    session_.fail(failureOf(outcome), outcome.details);
    session_.setCanCheck(available_);
    if (!updaterDelegate_)
        return;
    const ReportedError error = reportedError(outcome);
    // An install failure aborts the update; refresh and check failures end the check cycle with
    // the error.
    if (qstrcmp(step, "install") == 0) {
        updaterDelegate_->didAbortWithError(error);
    } else {
        updaterDelegate_->didFinishUpdateCycle(error);
    }
}

void PackageManagerUpdateDriver::dismissed() {
    if (session_.stage() == UpdateSession::Stage::installing)
        return; // the install goes on; Kivo restarts when it is done
    // Clearing transaction_ makes run's handler ignore the cancelled transaction's outcome when it
    // arrives.
    if (transaction_) {
        transaction_->cancel();
        transaction_ = nullptr;
    }
    // An idle session is left as it is, and the user driver is not told a second time.
    if (session_.stage() != UpdateSession::Stage::idle) {
        session_.moveTo(UpdateSession::Stage::idle);
        if (userDriverDelegate_)
            userDriverDelegate_->standardUserDriverWillFinishUpdateSession();
    }
    session_.setCanCheck(available_);
}

bool PackageManagerUpdateDriver::startAfterExit(const QString& program, qint64 pid) {
    // The shell waits for this process to let go of the single-instance lock, 30 seconds at most.
    const QString script = QStringLiteral("i=0; while kill -0 \"$1\" 2>/dev/null && [ $i -lt 300 ]; do sleep "
                                          "0.1; i=$((i+1)); done; exec \"$2\"");
    // In the script, $0 is kivo-restart, $1 the pid to wait for and $2 the program. The loop polls
    // every 0.1 s up to 300 times, then execs the program even if the process is still alive. The
    // return value only says whether the shell started.
    return QProcess::startDetached(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), script, QStringLiteral("kivo-restart"), QString::number(pid), program});
}

} // namespace kivo
