/*
 * Starts a private dbus-daemon from a generated config in a temporary directory and exposes the
 * address it prints, for tests that stand in for system services. The constructor writes the
 * config, launches the daemon and reads the first line of its output; the destructor stops the
 * daemon. waitForName polls a connection until a given name is owned.
 */
#pragma once

#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>

namespace kivo::test {

// A dbus-daemon of the system type that lets anyone own and call anything, for stand-ins of system
// services. Stopped with this object.
class PrivateSystemBus {
public:
    PrivateSystemBus() {
        // The config and the socket both live in dir_, which is declared first so it exists before
        // daemon_ starts and is removed only after daemon_ is destroyed.
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        writeFile(config,
                  QStringLiteral("<busconfig><type>system</type><listen>unix:path=%1</listen>"
                                 "<auth>EXTERNAL</auth><policy context=\"default\"><allow user=\"*\"/>"
                                 "<allow own=\"*\"/><allow send_destination=\"*\"/>"
                                 "<allow receive_sender=\"*\"/></policy></busconfig>")
                      .arg(dir_.filePath(QStringLiteral("socket")))
                      .toUtf8());
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {"--config-file=" + config, "--nofork", "--print-address"});
        // If nothing is printed within 20 seconds, address_ stays empty and callers receive an
        // empty address.
        if (daemon_.waitForReadyRead(20000))
            address_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~PrivateSystemBus() {
        // A polite terminate comes first; kill is used only if the daemon has not exited after 5
        // seconds.
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000))
            daemon_.kill();
        daemon_.waitForFinished();
    }
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    const QString& address() const { return address_; }
    const QTemporaryDir& dir() const { return dir_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};

// Waits (20 seconds at most) until `name` is owned on `bus`.
inline bool waitForName(const QDBusConnection& bus, const QString& name) {
    // interface() is checked first because a connection that is not connected may have none.
    return waitUntil([&] { return bus.interface() && bus.interface()->isServiceRegistered(name); },
                     std::chrono::seconds(20));
}

} // namespace kivo::test
