#include "platform/linux/ScreenSaverLockCalls.h"

#include "core/Log.h"

#include <QFileInfo>

#include <dbus/dbus.h>

#include <array>
#include <cstring>
#include <memory>

namespace kivo {

namespace {

constexpr std::array kInterfaces{"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver",
                                 "org.mate.ScreenSaver", "org.cinnamon.ScreenSaver", "org.xfce.ScreenSaver"};
// The bus answers at once; one that does not must not keep the thread from ending.
constexpr int kCallTimeoutMs = 5000;
// How often the thread looks whether it should end.
constexpr int kWakeMs = 200;

struct ConnectionCloser {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;

std::string ruleFor(const char* interface, bool eavesdrop) {
    return std::string(eavesdrop ? "eavesdrop='true'," : "") + "type='method_call',interface='" + interface +
           "',member='Lock'";
}

bool isLockCall(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return false;
    const char* member = dbus_message_get_member(message);
    const char* interface = dbus_message_get_interface(message);
    if (!member || !interface || std::strcmp(member, "Lock") != 0)
        return false;
    for (const char* wanted : kInterfaces) {
        if (std::strcmp(interface, wanted) == 0)
            return true;
    }
    return false;
}

// Monitoring takes the rules at once and lets the connection send nothing more.
bool becomeMonitor(DBusConnection* connection) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
    if (!call)
        return false;
    std::vector<std::string> rules;
    for (const char* interface : kInterfaces)
        rules.push_back(ruleFor(interface, false));
    std::vector<const char*> pointers;
    for (const std::string& rule : rules)
        pointers.push_back(rule.c_str());
    const char** items = pointers.data();
    const dbus_uint32_t flags = 0;
    dbus_message_append_args(call, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &items,
                             static_cast<int>(pointers.size()), DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    if (reply)
        dbus_message_unref(reply);
    if (dbus_error_is_set(&error)) {
        qCInfo(lcLifecycle, "The session bus has no monitor for Kivo (%s); eavesdropping on the Lock calls",
               error.message);
        dbus_error_free(&error);
        return false;
    }
    return true;
}

bool eavesdrop(DBusConnection* connection) {
    for (const char* interface : kInterfaces) {
        DBusError error;
        dbus_error_init(&error);
        dbus_bus_add_match(connection, ruleFor(interface, true).c_str(), &error);
        if (dbus_error_is_set(&error)) {
            qCWarning(lcLifecycle, "Cannot follow the screen savers' Lock calls: %s", error.message);
            dbus_error_free(&error);
            return false;
        }
    }
    return true;
}

DBusHandlerResult filter(DBusConnection*, DBusMessage* message, void* self) {
    if (isLockCall(message)) {
        auto* calls = static_cast<ScreenSaverLockCalls*>(self);
        QMetaObject::invokeMethod(calls, "lockAsked", Qt::QueuedConnection);
    }
    // A monitor answers nothing; an eavesdropper must not answer what is not its own.
    return DBUS_HANDLER_RESULT_HANDLED;
}

QString sessionBusAddress() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // Never an autolaunched bus: only one the session runs.
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    return QFileInfo(socket).exists() && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
               ? QStringLiteral("unix:path=") + socket
               : QString();
}

} // namespace

ScreenSaverLockCalls::ScreenSaverLockCalls(QString address, QObject* parent) : QObject(parent) {
    if (address.isEmpty())
        address = sessionBusAddress();
    if (address.isEmpty()) {
        qCWarning(lcLifecycle, "Cannot follow the screen savers' Lock calls: no session bus");
        return;
    }
    thread_ = std::thread([this, address] { run(address); });
}

ScreenSaverLockCalls::~ScreenSaverLockCalls() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void ScreenSaverLockCalls::setSessionLockHandler(std::function<void(Change)> handler) {
    handler_ = std::move(handler);
}

void ScreenSaverLockCalls::run(QString address) {
    DBusError error;
    dbus_error_init(&error);
    Connection connection(dbus_connection_open_private(address.toUtf8().constData(), &error));
    if (!connection || !dbus_bus_register(connection.get(), &error)) {
        qCWarning(lcLifecycle, "Cannot follow the screen savers' Lock calls: %s",
                  dbus_error_is_set(&error) ? error.message : "no connection");
        dbus_error_free(&error);
        return;
    }
    // The bus going away ends this thread, never the program.
    dbus_connection_set_exit_on_disconnect(connection.get(), FALSE);
    if (!becomeMonitor(connection.get()) && !eavesdrop(connection.get()))
        return;
    dbus_connection_add_filter(connection.get(), filter, this, nullptr);
    QMetaObject::invokeMethod(
        this,
        [this] {
            following_ = true;
            emit followingChanged();
        },
        Qt::QueuedConnection);
    qCInfo(lcLifecycle, "Following the screen savers' Lock calls on the session bus");
    while (!stop_ && dbus_connection_read_write_dispatch(connection.get(), kWakeMs)) {
    }
    dbus_connection_remove_filter(connection.get(), filter, this);
    QMetaObject::invokeMethod(
        this,
        [this] {
            following_ = false;
            emit followingChanged();
        },
        Qt::QueuedConnection);
}

void ScreenSaverLockCalls::lockAsked() {
    qCInfo(lcLifecycle, "A program asked the screen saver to lock");
    if (auto handler = handler_)
        handler(Change::lockAsked);
}

} // namespace kivo
