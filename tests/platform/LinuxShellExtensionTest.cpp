/*
 * Tests LinuxShellExtension against a StandInShell object served under GNOME Shell's bus name on a
 * private bus. The fixture opens two named connections to that bus: one registers the object and
 * takes the name, the other is handed to the extension. Each test builds data directories with or
 * without the extension's metadata on disk, waits for the extension's asynchronous read through an
 * observer, and checks the state it reports, the calls the shell received and how state signals
 * start a new read.
 */
#include "platform/linux/LinuxShellExtension.h"
#include "support/PrivateSystemBus.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>

#include <gtest/gtest.h>

namespace kivo {
namespace {

using State = ShellExtensionPort::State;

// GNOME Shell's extensions interface as far as Kivo uses it: the extension's info (empty when the shell does
// not know it), enabling it, and the switch for every user extension. A shell that does not answer
// swallows every call.
class StandInShell : public QDBusVirtualObject {
public:
    // The map GetExtensionInfo returns for the extension's uuid; empty means the shell does not
    // know it, and "state" is held as a double.
    QVariantMap info;
    bool userExtensionsEnabled = true;
    // False makes handleMessage take every call without replying.
    bool answers = true;
    // The member name of every message received, recorded even when no reply follows.
    QStringList calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        calls << message.member();
        // Returning true marks the message handled without any reply, so the caller waits until
        // its own deadline.
        if (!answers)
            return true;
        const QVariantList arguments = message.arguments();
        QDBusMessage reply = message.createReply();
        if (message.member() == QLatin1String("GetExtensionInfo")) {
            // Any other uuid gets an empty map.
            reply << (arguments.value(0) == QLatin1String(LinuxShellExtension::kUuid) ? info : QVariantMap());
        } else if (message.member() == QLatin1String("Get")) {
            // Every property Get is answered with the switch, whatever property was asked for.
            reply << QVariant::fromValue(QDBusVariant(userExtensionsEnabled));
        } else if (message.member() == QLatin1String("Set")) {
            // The third argument of a property Set is the wrapped value; the reply sent below is
            // empty.
            userExtensionsEnabled = qvariant_cast<QDBusVariant>(arguments.value(2)).variant().toBool();
        } else if (message.member() == QLatin1String("EnableExtension")) {
            const bool known = !info.isEmpty();
            // Enabling takes effect only for a known extension while the switch is on; the reply
            // says only whether it is known.
            if (known && userExtensionsEnabled)
                info[QStringLiteral("state")] = 1.0;
            reply << known;
        }
        connection.send(reply);
        return true;
    }
    // Updates the state and broadcasts ExtensionStateChanged with the uuid and the whole map.
    void changeState(const QDBusConnection& connection, double state) {
        info[QStringLiteral("state")] = state;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/gnome/Shell"),
                                                         QStringLiteral("org.gnome.Shell.Extensions"),
                                                         QStringLiteral("ExtensionStateChanged"));
        signal << QString::fromLatin1(LinuxShellExtension::kUuid) << info;
        connection.send(signal);
    }
};

class LinuxShellExtensionTest : public ::testing::Test {
protected:
    // The object and the name are in place before the extension's connection exists, so its first
    // call finds the shell.
    LinuxShellExtensionTest() {
        shellBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("kivo-test-shell"));
        shellBus.registerVirtualObject(QStringLiteral("/org/gnome/Shell"), &shell);
        shellBus.registerService(QStringLiteral("org.gnome.Shell"));
        kivoBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("kivo-test-kivo"));
    }
    // Connections are disconnected by name so that the next test can open the same names again.
    ~LinuxShellExtensionTest() override {
        QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-kivo"));
        QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-shell"));
    }
    // Where the shell looks, with a copy of the extension in the second place, or none.
    static QStringList dataDirectories(const QTemporaryDir& data, bool onDisk) {
        // The first directory is never created; only the second one can hold the extension.
        const QString home = data.filePath(QStringLiteral("home"));
        if (onDisk) {
            const QString folder = data.filePath(QStringLiteral("system/gnome-shell/extensions/")) +
                                   QLatin1String(LinuxShellExtension::kUuid);
            QDir().mkpath(folder);
            test::writeFile(folder + QStringLiteral("/metadata.json"), "{}");
        }
        return {home, data.filePath(QStringLiteral("system"))};
    }
    // Waits for the read under way to end.
    static bool readEnds(LinuxShellExtension& extension) {
        int reads = 0;
        // The extension notifies its observers when a read ends; the first notification ends the
        // wait, and the token removes the observer again.
        const int token = extension.addObserver([&] { ++reads; });
        const bool ended = test::waitUntil([&] { return reads > 0; });
        extension.removeObserver(token);
        return ended;
    }

    test::PrivateSystemBus bus;
    StandInShell shell;
    // Empty connections, replaced by the constructor body.
    QDBusConnection shellBus{QString()};
    QDBusConnection kivoBus{QString()};
};

// Each case sets the shell's answer, the switch and the disk, then checks the state once the first
// read ends. When the shell does not know the uuid the disk decides: needsLogOut with the files
// present, notInstalled without them.
TEST_F(LinuxShellExtensionTest, TellsTheStateFromTheShellsAnswerAndTheDisk) {
    const struct {
        const char* name;
        std::optional<double> shellState; // none: the shell does not know the uuid
        bool userExtensionsEnabled;
        bool onDisk;
        State state;
        bool allOff;
    } cases[] = {
        {"installed after the log-in", std::nullopt, true, true, State::needsLogOut, false},
        {"nowhere", std::nullopt, true, false, State::notInstalled, false},
        {"enabled", 1, true, true, State::enabled, false},
        {"disabled", 2, true, true, State::disabled, false},
        {"initialized, never enabled", 6, true, true, State::disabled, false},
        {"every extension switched off", 2, false, true, State::disabled, true},
        {"an error", 3, true, true, State::failed, false},
        {"out of date", 4, true, true, State::failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.info = c.shellState
                         ? QVariantMap{{QStringLiteral("uuid"), QLatin1String(LinuxShellExtension::kUuid)},
                                       {QStringLiteral("state"), *c.shellState}}
                         : QVariantMap();
        shell.userExtensionsEnabled = c.userExtensionsEnabled;
        QTemporaryDir data;
        LinuxShellExtension extension(true, kivoBus, dataDirectories(data, c.onDisk));
        // The read is asynchronous, so the state is still unknown right after construction.
        EXPECT_EQ(extension.state(), State::unknown);
        ASSERT_TRUE(readEnds(extension));
        EXPECT_EQ(extension.state(), c.state);
        EXPECT_EQ(extension.allExtensionsOff(), c.allOff);
    }
}

TEST_F(LinuxShellExtensionTest,
       EnablingSwitchesEveryExtensionBackOnOnlyWhereTheyWereOffAndTheShellsNewsIsRead) {
    QTemporaryDir data;
    shell.info = {{QStringLiteral("state"), 2.0}};
    for (const bool allOff : {true, false}) {
        SCOPED_TRACE(allOff ? "every extension off" : "only Kivo's off");
        shell.info[QStringLiteral("state")] = 2.0;
        shell.userExtensionsEnabled = !allOff;
        shell.calls.clear();
        LinuxShellExtension extension(true, kivoBus, dataDirectories(data, true));
        ASSERT_TRUE(readEnds(extension));
        ASSERT_EQ(extension.state(), State::disabled);
        // With every extension off, enabling must first turn the switch on; the shell's
        // EnableExtension does nothing while it is off.
        extension.enable();
        EXPECT_TRUE(test::waitUntil([&] { return extension.state() == State::enabled; }));
        EXPECT_FALSE(extension.allExtensionsOff());
        EXPECT_TRUE(shell.userExtensionsEnabled);
        // The switch is set only in the pass where it was off.
        EXPECT_EQ(shell.calls.count(QStringLiteral("Set")), allOff ? 1 : 0);
        // Turned off elsewhere: the shell's news starts a read.
        shell.changeState(shellBus, 2);
        // The change arrives as a signal only, and the new state is found by the read it starts.
        EXPECT_TRUE(test::waitUntil([&] { return extension.state() == State::disabled; }));
    }
}

TEST_F(LinuxShellExtensionTest, AShellThatDoesNotAnswerLeavesItUnknownAndOutsideGnomeNothingIsAsked) {
    QTemporaryDir data;
    shell.info = {{QStringLiteral("state"), 2.0}};
    {
        // false: outside GNOME no call is made, and the state is notNeeded even after refresh and
        // enable.
        LinuxShellExtension extension(false, kivoBus, dataDirectories(data, true));
        extension.refresh();
        extension.enable();
        EXPECT_EQ(extension.state(), State::notNeeded);
    }
    shell.answers = false;
    LinuxShellExtension extension(true, kivoBus, dataDirectories(data, true));
    // The read ends only at the calls' deadline, since the shell never replies.
    ASSERT_TRUE(readEnds(extension)); // at the calls' deadline
    EXPECT_EQ(extension.state(), State::unknown);
    // Each of the two reads is made once and nothing else is asked.
    EXPECT_EQ(shell.calls, (QStringList{"GetExtensionInfo", "Get"})) << "none from the first, outside GNOME";
}

} // namespace
} // namespace kivo
