/*
 * Tests LinuxInputMethod, which decides which input method framework a browser's typing goes
 * through and switches it for plain typing. choose() is checked as a table over environment
 * variables, the program answering for IBus, whether the window is native Wayland and whether
 * Fcitx 5 runs. With FakeFramework objects, a record left on disk is handed once to the framework
 * it names, and a switched framework is restored once, with the record kept if that fails. The
 * last test starts a private session bus and a Python process holding IBus's bus name, then reads
 * the answers typePlain gives for browsers started with chosen environments.
 */
#include "platform/linux/LinuxInputMethod.h"
#include "platform/linux/InputMethodRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kivo {
namespace {

using Choice = LinuxInputMethod::Choice;

// GTK_IM_MODULE decides when it names a framework; XMODIFIERS counts only behind "xim"; a module
// GTK has but no framework behind it ("xim", "simple") gives none, and an unknown one gives
// unknown.
TEST(LinuxInputMethod, TheBrowsersEnvironmentNamesItsInputMethodAsGtkReadsIt) {
    const std::map<std::string, std::string> kGnome{{"WAYLAND_DISPLAY", "wayland-0"},
                                                    {"XDG_CURRENT_DESKTOP", "GNOME"}};
    const struct {
        std::map<std::string, std::string> environment;
        Choice choice;
        // The name of the program answering for IBus; "fcitx5" turns an IBus choice into Fcitx.
        std::string ibusDaemon = {};
        bool native = false; // a native Wayland window
        // Whether Fcitx 5 runs for the session; nullopt when that could not be told.
        std::optional<bool> fcitxRuns = false;
    } rows[] = {
        {{}, Choice::ibus}, // GTK's default with the IBus module installed
        {{{"GTK_IM_MODULE", "ibus"}}, Choice::ibus},
        {{{"GTK_IM_MODULE", "fcitx"}}, Choice::fcitx},
        {{{"GTK_IM_MODULE", "fcitx5"}, {"XMODIFIERS", "@im=ibus"}}, Choice::fcitx},
        {{{"GTK_IM_MODULE", "xim"}, {"XMODIFIERS", "@im=fcitx"}}, Choice::fcitx},
        {{{"GTK_IM_MODULE", "xim"}}, Choice::none},
        {{{"GTK_IM_MODULE", "simple"}}, Choice::none},
        {{{"GTK_IM_MODULE", "uim"}}, Choice::unknown},
        // Fcitx 5's IBus front end answering for IBus
        {{{"GTK_IM_MODULE", "ibus"}}, Choice::fcitx, "fcitx5"},
        {{}, Choice::fcitx, "fcitx5"},
        {{}, Choice::ibus, "ibus-daemon"},
        // A native Wayland window's text input goes through the compositor's input method: Fcitx 5 where
        // it runs for the session, else the session's IBus. A module named, or an X window, as above.
        {{}, Choice::fcitx, "", true, true},
        {{{"GTK_IM_MODULE", "wayland"}}, Choice::fcitx, "", true, true},
        {{{"GTK_IM_MODULE", "wayland"}}, Choice::ibus, "", true, false},
        {{}, Choice::unknown, "", true, std::nullopt},
        {{{"GTK_IM_MODULE", "ibus"}}, Choice::ibus, "ibus-daemon", true, true},
        {{}, Choice::ibus, "", false, true},
        {{{"GTK_IM_MODULE", "wayland"}}, Choice::unknown, "", false, true},
        // GNOME's shell asks IBus, or Fcitx 5 answering for it, whatever else runs.
        {kGnome, Choice::ibus, "ibus-daemon", true, true},
        {kGnome, Choice::ibus, "", true, std::nullopt},
        {kGnome, Choice::fcitx, "fcitx5", true, false},
        {{{"WAYLAND_DISPLAY", "wayland-1"}, {"XDG_CURRENT_DESKTOP", "sway"}},
         Choice::fcitx,
         "ibus-daemon",
         true,
         true},
    };
    for (const auto& row : rows) {
        // Every row gets its own call; choose keeps no state between calls.
        EXPECT_EQ(LinuxInputMethod::choose(row.environment, row.ibusDaemon, row.native, row.fcitxRuns),
                  row.choice);
    }
}

// A framework that switches whenever asked and records what it is asked to do.
struct FakeFramework final : InputMethodFramework {
    explicit FakeFramework(QString n) : n_(std::move(n)) {}
    QString name() const override { return n_; }
    // Always reports a switch, so LinuxInputMethod holds something to give back later.
    PlainTyping typePlain(int, WindowHandle) override { return {PlainTyping::Kind::switched, {}}; }
    // Counts every call and, through the comma operator, returns restoreWorks.
    bool restore() override { return ++restores, restoreWorks; }
    // Keeps every record handed over, so a second hand-over would show as a second entry.
    void recover(const QJsonObject& record) override { recovered.push_back(record); }
    QString n_;
    int restores = 0;
    bool restoreWorks = true;
    std::vector<QJsonObject> recovered;
};

// Runs once with a record saved through InputMethodRecord and once with a file that is not valid
// JSON. Either way the file is gone afterwards; only the readable one reaches a framework, and the
// other is moved to path plus ".unreadable".
TEST(LinuxInputMethod, ALeftoverRecordIsHandedToItsFrameworkOnceAndAnUnreadableOneKeptAside) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kivo/input-method.json"));
    // The "framework" value is matched against each framework's name(), so only the one named
    // "fcitx5" may receive it.
    const QJsonObject left{{"framework", "fcitx5"}, {"user", "mozc"}};
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable);
        // A fresh record object per pass; the first pass removes the file, so the second pass
        // starts from its own write.
        auto record = std::make_shared<InputMethodRecord>(path);
        if (readable) {
            ASSERT_TRUE(record->save(left));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // "{torn" cannot be parsed as JSON, which sends the record down the unreadable path.
            file.write("{torn");
        }
        auto ibus = std::make_unique<FakeFramework>(QStringLiteral("ibus"));
        auto fcitx = std::make_unique<FakeFramework>(QStringLiteral("fcitx5"));
        // The frameworks are moved into LinuxInputMethod below; these raw pointers stay valid only
        // while it lives.
        auto* ibusSeen = ibus.get();
        auto* fcitxSeen = fcitx.get();
        LinuxInputMethod inputMethod(record, std::move(ibus), std::move(fcitx));
        inputMethod.recoverLeftover();
        // The second call finds no file, so nothing is handed over again.
        inputMethod.recoverLeftover();
        EXPECT_TRUE(ibusSeen->recovered.empty());
        EXPECT_EQ(fcitxSeen->recovered,
                  readable ? std::vector<QJsonObject>{left} : std::vector<QJsonObject>{});
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(QFile::exists(path + QStringLiteral(".unreadable")), !readable);
    }
}

// typePlain is given this process's pid, so the framework is chosen from this process's own
// environment; an empty GTK_IM_MODULE chooses IBus, as the first row of the table above shows.
TEST(LinuxInputMethod, WhatIsStillSwitchedIsGivenBackOnceAndARecordStaysWhenThatFails) {
    const QByteArray module = qgetenv("GTK_IM_MODULE");
    if (!module.isEmpty() && module != "ibus") {
        GTEST_SKIP() << "this process's own input method is not IBus";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input-method.json"));
    for (const bool works : {true, false}) {
        SCOPED_TRACE(works);
        auto record = std::make_shared<InputMethodRecord>(path);
        // A record naming ibus exists before the switch.
        ASSERT_TRUE(record->save({{"framework", "ibus"}}));
        auto ibus = std::make_unique<FakeFramework>(QStringLiteral("ibus"));
        ibus->restoreWorks = works;
        auto* seen = ibus.get();
        {
            // No Fcitx framework; an IBus choice needs only the first one.
            LinuxInputMethod inputMethod(record, std::move(ibus), nullptr);
            // This process stands in for the browser.
            ASSERT_EQ(inputMethod.typePlain(static_cast<int>(::getpid()), 0).kind,
                      PlainTyping::Kind::switched);
            // restore() returns what the framework's restore returned.
            EXPECT_EQ(inputMethod.restore(), works);
            // The second restore calls no framework, so restores stays at 1.
            EXPECT_TRUE(inputMethod.restore()); // nothing is switched any more
            EXPECT_EQ(seen->restores, 1);
        }
        // A restore that works removes the record; a failed one leaves it on disk.
        EXPECT_EQ(QFile::exists(path), !works); // the next start tries again
    }
}

// A browser whose keys go through an input method Kivo cannot reach gets none: its environment names IBus
// or Fcitx and no daemon answers there. A daemon that holds IBus's name on the browser's session bus is
// found through the address file it wrote, whatever home the browser has.
TEST(LinuxInputMethod, ANamedInputMethodThatCannotBeReachedIsUnusableAndIBusIsFoundOnTheSessionBus) {
    // The temporary directory holds the socket paths and the daemon's configuration home.
    QTemporaryDir dir;
    QProcess bus;
    // A private session bus that prints its address as the first line of its output.
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QString session = QString::fromUtf8(bus.readLine()).trimmed();
    // A unix socket path inside the temporary directory that nothing listens at.
    const QString nobody = "unix:path=" + dir.filePath("nobody");
    // The stand-in daemon: IBus's name, and an address file naming an address no one answers at.
    QProcess daemon;
    auto daemonEnvironment = QProcessEnvironment::systemEnvironment();
    daemonEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", session);
    // The address file goes under this configuration home, which differs from the HOME each
    // browser gets below.
    daemonEnvironment.insert("XDG_CONFIG_HOME", dir.filePath("daemon"));
    // The ibus/bus directory must exist before the Python process writes its address file there.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("daemon/ibus/bus")));
    daemon.setProcessEnvironment(daemonEnvironment);
    // The Python program takes the IBus bus name on the private bus, writes an address file naming
    // the silent socket and its own pid, prints "ready" and sleeps long enough to hold the name
    // for the whole test.
    daemon.start("/usr/bin/python3",
                 {"-c",
                  "import dbus, os, sys, time\n"
                  "dbus.SessionBus().request_name('org.freedesktop.IBus')\n"
                  "open(os.environ['XDG_CONFIG_HOME'] + '/ibus/bus/m-unix-7', 'w').write("
                  "'IBUS_ADDRESS=%s\\nIBUS_DAEMON_PID=%d\\n' % (sys.argv[1], os.getpid()))\n"
                  "print('ready', flush=True)\n"
                  "time.sleep(120)\n",
                  nobody});
    // "ready" is printed only after the name is taken and the file written; without the Python
    // dbus module nothing is printed.
    ASSERT_TRUE(daemon.waitForReadyRead(10000)) << "python3-dbus is missing";
    // A second unreachable address, used where the browser must have no working session bus.
    const QString noBus = "unix:path=" + dir.filePath("no-bus");
    using Kind = PlainTyping::Kind;
    const struct {
        const char* name;
        std::map<QString, QString> environment;
        // The first row expects a default-constructed PlainTyping.
        PlainTyping typing;
    } rows[] = {
        {"nothing named, no daemon", {{"DBUS_SESSION_BUS_ADDRESS", noBus}}, {}},
        {"IBus named, no daemon",
         {{"GTK_IM_MODULE", "ibus"}, {"DBUS_SESSION_BUS_ADDRESS", noBus}},
         {Kind::unusable, "input method cannot be reached"}},
        {"IBus behind xim, no daemon",
         {{"GTK_IM_MODULE", "xim"}, {"XMODIFIERS", "@im=ibus"}, {"DBUS_SESSION_BUS_ADDRESS", noBus}},
         {Kind::unusable, "input method cannot be reached"}},
        {"IBus's address does not answer",
         {{"IBUS_ADDRESS", nobody}, {"DBUS_SESSION_BUS_ADDRESS", noBus}},
         {Kind::unusable, "input method does not answer"}},
        {"IBus found on the session bus",
         {{"DBUS_SESSION_BUS_ADDRESS", session}},
         {Kind::unusable, "input method does not answer"}},
        {"Fcitx named, its bus does not answer",
         {{"GTK_IM_MODULE", "fcitx"}, {"DBUS_SESSION_BUS_ADDRESS", noBus}},
         {Kind::unusable, "input method cannot be reached"}},
        {"Fcitx named, not on its bus",
         {{"GTK_IM_MODULE", "fcitx"}, {"DBUS_SESSION_BUS_ADDRESS", session}},
         {Kind::unusable, "input method cannot be reached"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Built from nothing, so only the variables set here and in the row reach the browser;
        // DISPLAY ":7" marks it.
        QProcessEnvironment environment;
        environment.insert("PATH", qEnvironmentVariable("PATH"));
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("DISPLAY", ":7");
        for (const auto& [name, value] : row.environment) {
            environment.insert(name, value);
        }
        QProcess browser;
        browser.setProcessEnvironment(environment);
        // Any long-running program will do, as only its environment is read.
        browser.start("sleep", {"60"});
        ASSERT_TRUE(browser.waitForStarted());
        // Until the program runs, /proc shows the environment it was started from.
        for (int tries = 0; tries < 500; ++tries) {
            // Polls up to 500 times, 2 ms apart, until /proc shows the environment with the
            // DISPLAY marker.
            QFile environ(QString("/proc/%1/environ").arg(browser.processId()));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().contains("DISPLAY=:7")) {
                break;
            }
            QThread::msleep(2);
        }
        // Real frameworks this time, with a record file in the temporary directory.
        auto inputMethod = LinuxInputMethod::create(dir.filePath("record.json"));
        const auto typing = inputMethod->typePlain(static_cast<int>(browser.processId()), 0);
        EXPECT_EQ(typing.kind, row.typing.kind);
        EXPECT_EQ(typing.why, row.typing.why);
        // Killed and waited for before the next row, so each row reads its own process.
        browser.kill();
        browser.waitForFinished();
    }
    // The daemon goes before the bus it holds its name on.
    daemon.kill();
    daemon.waitForFinished();
    bus.kill();
    bus.waitForFinished();
}

} // namespace
} // namespace kivo
