/*
 * Follows the lock state of this login session and reports it through one handler; it can also ask
 * logind to lock the session. The constructor subscribes to the manager's PrepareForSleep and then
 * starts findSession, which tries its ways one asynchronous call at a time. The first path logind
 * returns goes to follow, which subscribes to that session's signals and only then records
 * sessionPath_. Every signal ends in report, which passes a Change to the handler given by
 * setSessionLockHandler.
 */
#include "platform/linux/LogindSessionLock.h"

#include "core/Log.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <unistd.h>

namespace kivo {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");
// logind answers at once; a bus that does not must not hold the start up.
constexpr int kCallTimeoutMs = 5000;

} // namespace

LogindSessionLock::LogindSessionLock(QObject* parent)
    : LogindSessionLock(QDBusConnection::systemBus(), static_cast<quint32>(getpid()),
                        qEnvironmentVariable("XDG_SESSION_ID"), parent) {}

LogindSessionLock::LogindSessionLock(QDBusConnection bus, quint32 pid, QString sessionId, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), pid_(pid), sessionId_(std::move(sessionId)) {
    // Without a connection or the sleep subscription, the session is never searched for, so no
    // change is ever reported.
    if (!bus_.isConnected() ||
        !bus_.connect(kService, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), this,
                      SLOT(onPrepareForSleep(bool)))) {
        qCWarning(lcLifecycle, "Cannot follow the session's lock: no connection to logind");
        return;
    }
    // The ways are tried in order: process id first, then the session id only when one was given,
    // then logind's auto. For example, an empty id gives pid, auto.
    QStringList ways{QStringLiteral("pid")};
    if (!sessionId_.isEmpty())
        ways << QStringLiteral("id");
    ways << QStringLiteral("auto");
    findSession(ways);
}

void LogindSessionLock::setSessionLockHandler(std::function<void(Change)> handler) {
    handler_ = std::move(handler);
}

void LogindSessionLock::lockSession() {
    // Before the session is found, logind's own pick for this caller (the session of Kivo's process).
    QDBusMessage call;
    if (sessionPath_.isEmpty()) {
        call =
            QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("LockSession"));
        call << sessionId_;
    } else {
        call = QDBusMessage::createMethodCall(kService, sessionPath_, kSession, QStringLiteral("Lock"));
    }
    // The watcher is parented to this object, so it is freed with it if no reply comes. The reply
    // only produces a log line and changes no state.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<> reply = *watcher;
        if (reply.isError())
            qCWarning(lcLifecycle, "The login manager did not lock the session: %s",
                      qUtf8Printable(reply.error().message()));
        else
            qCInfo(lcLifecycle, "The login manager was asked to lock the session");
    });
}

void LogindSessionLock::findSession(QStringList ways) {
    // Running out of ways ends the search: lock changes are then never followed, though sleep and
    // wake still are.
    if (ways.isEmpty()) {
        qCWarning(lcLifecycle, "Cannot follow the session's lock: logind names no session for Kivo");
        return;
    }
    const QString way = ways.takeFirst();
    QDBusMessage call;
    if (way == QLatin1String("pid")) {
        call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager,
                                              QStringLiteral("GetSessionByPID"));
        call << pid_;
    } else {
        call = QDBusMessage::createMethodCall(kService, kManagerPath, kManager, QStringLiteral("GetSession"));
        call << (way == QLatin1String("id") ? sessionId_ : QStringLiteral("auto"));
    }
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    // ways is captured after takeFirst, so a failed answer retries with only the ways that remain.
    // An empty path counts as a failure, just like an error reply.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, way, ways] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError() || reply.value().path().isEmpty()) {
            qCDebug(lcLifecycle, "logind names no session by %s: %s", qUtf8Printable(way),
                    qUtf8Printable(reply.error().message()));
            findSession(ways);
            return;
        }
        follow(reply.value().path());
    });
}

void LogindSessionLock::follow(const QString& path) {
    const bool lock = bus_.connect(kService, path, kSession, QStringLiteral("Lock"), this, SLOT(onLock()));
    const bool unlock =
        bus_.connect(kService, path, kSession, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
    const bool hint = bus_.connect(kService, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                                   SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // sessionPath_ is set only when all three subscriptions hold. Otherwise it stays empty and
    // lockSession keeps using the manager's call.
    if (!lock || !unlock || !hint) {
        qCWarning(lcLifecycle, "Cannot follow the lock of session %s", qUtf8Printable(path));
        return;
    }
    sessionPath_ = path;
    qCInfo(lcLifecycle, "Following the lock of session %s", qUtf8Printable(path));
}

void LogindSessionLock::onPrepareForSleep(bool sleeping) {
    report(sleeping ? Change::sleeping : Change::woke);
}

void LogindSessionLock::onLock() {
    report(Change::locked);
}

void LogindSessionLock::onUnlock() {
    report(Change::unlocked);
}

void LogindSessionLock::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList& invalidated) {
    // PropertiesChanged on this path may concern other interfaces; only the session's matters.
    if (interface != kSession)
        return;
    const auto hint = changed.constFind(kLockedHint);
    // A new LockedHint value is reported directly. A hint only named as invalidated carries no
    // value, so it is fetched with Properties.Get.
    if (hint != changed.constEnd())
        report(hint->toBool() ? Change::locked : Change::unlocked);
    else if (invalidated.contains(kLockedHint))
        readLockedHint();
}

void LogindSessionLock::readLockedHint() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, sessionPath_, kProperties, QStringLiteral("Get"));
    call << kSession << kLockedHint;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // A failed read reports nothing.
        if (!reply.isError())
            report(reply.value().variant().toBool() ? Change::locked : Change::unlocked);
    });
}

void LogindSessionLock::report(Change change) {
    qCDebug(lcLifecycle, "logind: session change %d", static_cast<int>(change));
    if (handler_) {
        // The handler is copied before the call, so it stays alive even if it replaces handler_
        // while it runs.
        auto handler = handler_;
        handler(change);
    }
}

} // namespace kivo
