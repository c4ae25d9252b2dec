/*
 * Drives one PackageKit transaction through its asynchronous steps. start sends CreateTransaction;
 * created subscribes to the transaction's signals and sends SetHints; callMethod then sends the
 * requested method. Package and ErrorCode signals accumulate in outcome_, which onFinished turns
 * into the result. Every end goes through finish, whether it is PackageKit's Finished, a bus error
 * or the deadline, and the done_ flag there lets only the first one through. The later steps also
 * check done_, so nothing continues after an end.
 */
#include "platform/linux/PackageKitTransaction.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLocale>

namespace kivo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.PackageKit");
const QString kTransactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");

} // namespace

PackageKitTransaction::PackageKitTransaction(QDBusConnection bus, QString method, QVariantList arguments,
                                             int deadlineMs, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), method_(std::move(method)), arguments_(std::move(arguments)) {
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadlineMs);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        qCWarning(lcUpdate, "PackageKit %s did not finish in time", qUtf8Printable(method_));
        // cancel must come before finish, because cancel does nothing once done_ is set. The fresh
        // Outcome drops any packages or error already received.
        cancel();
        Outcome late;
        late.timedOut = true;
        finish(late);
    });
}

void PackageKitTransaction::start() {
    // The deadline covers the whole transaction from here, and each bus call also uses its
    // interval as the reply timeout.
    deadline_.start();
    const auto message =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/PackageKit"), kService,
                                       QStringLiteral("CreateTransaction"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, deadline_.interval()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError()) {
            failOnBus(reply.error().name(), reply.error().message());
            return;
        }
        created(reply.value().path());
    });
}

void PackageKitTransaction::created(const QString& path) {
    // The deadline may already have ended things while CreateTransaction was pending.
    if (done_)
        return;
    path_ = path;
    // Subscribing before the method is called means no Package, ErrorCode or Finished signal is
    // missed. The && chain stops at the first subscription that fails.
    const bool followed = bus_.connect(kService, path_, kTransactionInterface, QStringLiteral("Package"),
                                       this, SLOT(onPackage(uint, QString, QString))) &&
                          bus_.connect(kService, path_, kTransactionInterface, QStringLiteral("ErrorCode"),
                                       this, SLOT(onErrorCode(uint, QString))) &&
                          bus_.connect(kService, path_, kTransactionInterface, QStringLiteral("Finished"),
                                       this, SLOT(onFinished(uint, uint)));
    if (!followed) {
        failOnBus(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                  QStringLiteral("cannot follow the transaction"));
        return;
    }
    // Interactive: installing asks for the administrator's password through the desktop's own prompt.
    auto hints =
        QDBusMessage::createMethodCall(kService, path_, kTransactionInterface, QStringLiteral("SetHints"));
    hints << QStringList{QStringLiteral("interactive=true"), QStringLiteral("locale=") + QLocale().name()};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(hints, deadline_.interval()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // Hints are advice: a daemon that refuses them still runs the transaction.
        callMethod();
    });
}

void PackageKitTransaction::callMethod() {
    if (done_)
        return;
    auto message = QDBusMessage::createMethodCall(kService, path_, kTransactionInterface, method_);
    message.setArguments(arguments_);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, deadline_.interval()), this);
    // A successful reply only means PackageKit accepted the call; the result comes later through
    // Finished.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<> reply = *call;
        if (reply.isError())
            failOnBus(reply.error().name(), reply.error().message());
    });
}

void PackageKitTransaction::cancel() {
    // Before CreateTransaction answers there is no path to cancel.
    if (done_ || path_.isEmpty())
        return;
    bus_.asyncCall(
        QDBusMessage::createMethodCall(kService, path_, kTransactionInterface, QStringLiteral("Cancel")));
}

void PackageKitTransaction::onPackage(uint, const QString& packageId, const QString&) {
    outcome_.packages.append(packageId);
}

void PackageKitTransaction::onErrorCode(uint code, const QString& details) {
    // A later ErrorCode overwrites an earlier one.
    outcome_.errorCode = static_cast<int>(code);
    outcome_.details = details;
}

void PackageKitTransaction::onFinished(uint exit, uint) {
    Outcome outcome = outcome_;
    // Success needs both the success exit and no ErrorCode. For example, exit 1 after ErrorCode 2
    // still fails, and code 2 is kept.
    outcome.succeeded = exit == kExitSuccess && outcome.errorCode < 0;
    finish(outcome);
}

void PackageKitTransaction::failOnBus(const QString& name, const QString& message) {
    qCWarning(lcUpdate, "PackageKit %s failed on the bus: %s %s", qUtf8Printable(method_),
              qUtf8Printable(name), qUtf8Printable(message));
    Outcome outcome;
    outcome.busError = name;
    outcome.details = message;
    finish(outcome);
}

void PackageKitTransaction::finish(Outcome outcome) {
    // Anything arriving after the first end, such as Finished after a timeout, stops here.
    if (done_)
        return;
    done_ = true;
    deadline_.stop();
    // The signal is delivered on a later turn, so that a handler may delete this transaction.
    QMetaObject::invokeMethod(
        this, [this, outcome] { emit finished(outcome); }, Qt::QueuedConnection);
}

} // namespace kivo
