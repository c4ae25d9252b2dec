#include "platform/linux/wayland/MutterRemoteDesktop.h"

#include "core/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>

#include <linux/input-event-codes.h>

namespace kivo {
namespace {

const QString kService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

} // namespace

bool MutterRemoteDesktop::available() {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << kService;
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(ask, QDBus::Block, static_cast<int>(kCallDeadline.count()));
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

MutterRemoteDesktop::~MutterRemoteDesktop() {
    close();
}

bool MutterRemoteDesktop::open() {
    if (isOpen()) {
        return true;
    }
    const QDBusMessage create = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), kService,
                                       QStringLiteral("CreateSession")),
        QDBus::Block, deadline());
    if (create.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcAutomation, "Mutter made no remote desktop session: %s",
                  qUtf8Printable(create.errorMessage()));
        return false;
    }
    session_ = create.arguments().value(0).value<QDBusObjectPath>().path();
    // A new session's first key is lost: a Shift tap goes first.
    if (session_.isEmpty() || !call(QStringLiteral("Start"), {}) || !key(KEY_LEFTSHIFT, true) ||
        !key(KEY_LEFTSHIFT, false)) {
        close();
        return false;
    }
    return true;
}

bool MutterRemoteDesktop::key(std::uint32_t code, bool pressed) {
    if (call(QStringLiteral("NotifyKeyboardKeycode"), {code, pressed})) {
        return true;
    }
    close();
    return false;
}

bool MutterRemoteDesktop::send(std::uint32_t code, bool pressed) {
    if (!isOpen()) {
        return false;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        kService, session_, kService + QStringLiteral(".Session"), QStringLiteral("NotifyKeyboardKeycode"));
    message.setArguments({code, pressed});
    pending_.push_back(QDBusConnection::sessionBus().asyncCall(message, deadline()));
    return true;
}

bool MutterRemoteDesktop::drain() {
    bool taken = true;
    for (auto& call : pending_) {
        call.waitForFinished();
        if (call.isError()) {
            qCWarning(lcAutomation, "Mutter's remote desktop session did not take a key: %s",
                      qUtf8Printable(call.error().message()));
            taken = false;
        }
    }
    pending_.clear();
    if (!taken) {
        close();
    }
    return taken;
}

void MutterRemoteDesktop::close() {
    for (auto& call : pending_) {
        call.waitForFinished();
    }
    pending_.clear();
    if (isOpen()) {
        call(QStringLiteral("Stop"), {});
        session_.clear();
    }
}

bool MutterRemoteDesktop::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, session_, kService + QStringLiteral(".Session"), method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, deadline());
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(lcAutomation, "Mutter's remote desktop session did not take %s: %s", qUtf8Printable(method),
                  qUtf8Printable(reply.errorMessage()));
        return false;
    }
    return true;
}

} // namespace kivo
