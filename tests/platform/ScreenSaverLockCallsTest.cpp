/*
 * Checks that ScreenSaverLockCalls, watching a private session bus, reports a lock request for
 * each Lock method call sent to one of five screen-saver names, and for nothing else. A "desktop"
 * connection owns those names plus an unrelated one. A separate "program" connection sends nine
 * messages, and the handler collects every change the watch reports. Once the watch is following,
 * the messages go out in order. The test then expects exactly five lockAsked changes, and after
 * the daemon is killed it expects the watch to stop following while the test process carries on.
 */
#include "platform/linux/ScreenSaverLockCalls.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

#include <vector>

namespace kivo {
namespace {

using Change = SessionLockSource::Change;

TEST(ScreenSaverLockCallsTest, ReportsTheScreenSaversLockCallsAndNothingElse) {
    QProcess daemon;
    // "--print-address" makes the daemon write its address as its first line of output, and
    // "--nofork" keeps it a child process that kill() can stop.
    daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address"});
    // Each wait allows 3 seconds; if the daemon does not start or prints nothing in that time, the
    // test is skipped rather than failed.
    if (!daemon.waitForStarted(3000) || !daemon.waitForReadyRead(3000))
        GTEST_SKIP() << "dbus-daemon is not available";
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    std::vector<Change> changes;
    {
        // Two named connections make the owner of the names and the sender of the messages
        // different peers on the bus.
        QDBusConnection desktop = QDBusConnection::connectToBus(address, QStringLiteral("kivo-test-desktop"));
        QDBusConnection program = QDBusConnection::connectToBus(address, QStringLiteral("kivo-test-program"));
        // org.example.Other is owned as well, so a Lock call to it reaches a real destination and
        // must still be ignored because it is not a screen-saver name.
        for (const char* name :
             {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver", "org.mate.ScreenSaver",
              "org.cinnamon.ScreenSaver", "org.xfce.ScreenSaver", "org.example.Other"})
            ASSERT_TRUE(desktop.registerService(QString::fromLatin1(name)));
        ScreenSaverLockCalls calls(address);
        // The handler is set before waiting, so no change reported after following begins is
        // missed.
        calls.setSessionLockHandler([&](Change change) { changes.push_back(change); });
        // Sending before isFollowing() is true could let early calls pass unseen and make the
        // count fall short.
        ASSERT_TRUE(test::waitUntil([&] { return calls.isFollowing(); }));

        // With signal true the entry becomes a broadcast signal with no destination; with signal
        // false it becomes a method call addressed to service.
        struct Message {
            const char* service;
            const char* interface;
            const char* member;
            bool signal;
        };
        // What must not count first: the calls arrive in order, so once the last lock is seen none of these
        // was taken for one.
        const std::vector<Message> messages = {
            {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "GetActive", false},
            {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "Lock", true},
            {"org.example.Other", "org.example.Other", "Lock", false},
            {"org.gnome.ScreenSaver", "org.gnome.ScreenSaver", "SetActive", false},
            {"org.freedesktop.ScreenSaver", "org.freedesktop.ScreenSaver", "Lock", false},
            {"org.gnome.ScreenSaver", "org.gnome.ScreenSaver", "Lock", false},
            {"org.mate.ScreenSaver", "org.mate.ScreenSaver", "Lock", false},
            {"org.cinnamon.ScreenSaver", "org.cinnamon.ScreenSaver", "Lock", false},
            {"org.xfce.ScreenSaver", "org.xfce.ScreenSaver", "Lock", false},
        };
        for (const Message& m : messages) {
            // The object path is derived from the interface, so "org.gnome.ScreenSaver" becomes
            // "/org/gnome/ScreenSaver".
            const QString path = QStringLiteral("/") + QString::fromLatin1(m.interface).replace('.', '/');
            QDBusMessage message = m.signal
                                       ? QDBusMessage::createSignal(path, QString::fromLatin1(m.interface),
                                                                    QString::fromLatin1(m.member))
                                       : QDBusMessage::createMethodCall(QString::fromLatin1(m.service), path,
                                                                        QString::fromLatin1(m.interface),
                                                                        QString::fromLatin1(m.member));
            // send() only queues the message and waits for no reply, so the test never waits on an
            // owner that does not answer.
            ASSERT_TRUE(program.send(message));
        }
        // The five expected changes are the Lock calls to the five screen-saver names; GetActive,
        // SetActive, the Lock signal and the Lock to org.example.Other make up the four that must
        // not count.
        EXPECT_TRUE(test::waitUntil([&] { return changes.size() >= 5; }));
        EXPECT_EQ(changes, std::vector<Change>(5, Change::lockAsked));

        // The bus going away ends the watch, never the program.
        daemon.kill();
        // The test waits for the process to exit so the bus is really gone before the watch is
        // checked.
        daemon.waitForFinished(3000);
        EXPECT_TRUE(test::waitUntil([&] { return !calls.isFollowing(); }));
    }
    // The named connections stay registered with Qt after the local objects leave scope, so they
    // are removed by name here.
    QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-program"));
}

} // namespace
} // namespace kivo
