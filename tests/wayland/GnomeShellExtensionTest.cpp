// Kivo's GNOME Shell extension as a real headless GNOME Shell tells it and turns it on, through the Linux
// back end. A stand-in under Kivo's uuid (an extension that does nothing) is put where the shell looks
// before it starts, in a data folder of the test's own. Runs as an ordinary user.
#include "HeadlessCompositor.h"

#include "platform/linux/LinuxShellExtension.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace kivo {
namespace {

using State = ShellExtensionPort::State;

// The running shell's major version, which the stand-in must name to be started.
QString shellMajorVersion() {
    QProcess version;
    version.start(QStringLiteral("gnome-shell"), {QStringLiteral("--version")});
    version.waitForFinished(10000);
    const QString text = QString::fromUtf8(version.readAllStandardOutput()).trimmed(); // "GNOME Shell 43.9"
    return text.section(QLatin1Char(' '), -1).section(QLatin1Char('.'), 0, 0);
}

void switchEveryExtension(bool on) {
    QDBusMessage set = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.gnome.Shell.Extensions") << QStringLiteral("UserExtensionsEnabled")
        << QVariant::fromValue(QDBusVariant(on));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(set, QDBus::Block, 5000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
}

TEST(GnomeShellExtension, AKnownExtensionIsTurnedOnAlsoWhereEveryExtensionWasSwitchedOff) {
    QTemporaryDir dir;
    // The shell's extensions and settings in folders of the test's own, whoever runs it.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString folder = LinuxShellExtension::standardDataDirectories().front() +
                           QStringLiteral("/gnome-shell/extensions/") +
                           QLatin1String(LinuxShellExtension::kUuid);
    QDir().mkpath(folder);
    test::writeFile(folder + QStringLiteral("/metadata.json"),
                    QStringLiteral(R"({"uuid": "%1", "name": "Kivo", "description": "A stand-in",)"
                                   R"( "shell-version": ["%2"]})")
                        .arg(QLatin1String(LinuxShellExtension::kUuid), shellMajorVersion())
                        .toUtf8());
    test::writeFile(folder + QStringLiteral("/extension.js"),
                    "function init() { return { enable() {}, disable() {} }; }\n");

    test::StandInLoginManager login;
    test::HeadlessCompositor shell{test::HeadlessCompositor::Kind::gnome, dir.path()};
    const std::string skipped = !login.isUp() ? "the stand-in login manager did not start" : shell.failure();
    if (!skipped.empty()) {
        // ctest's skip: this machine cannot run GNOME Shell headless.
        std::printf("SKIPPED: %s\n", skipped.c_str());
        std::fflush(stdout);
        std::_Exit(77);
    }

    LinuxShellExtension extension(true, QDBusConnection::sessionBus(),
                                  LinuxShellExtension::standardDataDirectories());
    ASSERT_TRUE(test::waitUntil([&] { return extension.state() != State::unknown; }));
    EXPECT_EQ(extension.state(), State::disabled) << "known to the shell, never enabled";
    extension.enable();
    EXPECT_TRUE(test::waitUntil([&] { return extension.state() == State::enabled; }));

    // The user switches every extension off: the shell's news reaches the back end.
    switchEveryExtension(false);
    EXPECT_TRUE(test::waitUntil(
        [&] { return extension.state() == State::disabled && extension.allExtensionsOff(); }));
    extension.enable();
    EXPECT_TRUE(test::waitUntil([&] { return extension.state() == State::enabled; }));
    EXPECT_FALSE(extension.allExtensionsOff());
}

} // namespace
} // namespace kivo
