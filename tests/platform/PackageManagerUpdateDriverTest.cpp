/*
 * Tests PackageManagerUpdateDriver, which checks for and installs updates of the program through
 * PackageKit on the system bus. A separate test program serves PackageKit on a private bus, acts
 * out the scenario named in PACKAGEKIT_SCENARIO and writes each call it receives, one per line, to
 * a file. DriverRig builds the driver with a program file and a file list that does or does not
 * name it, starts it with its delegates and counts restarts. The tests cover each scenario's stage
 * and failure, refusing checks without the package or PackageKit, stopping a check when dismissed,
 * starting again after the old process exits and, when a script provides its bus, the real daemon.
 */
#include "platform/linux/PackageManagerUpdateDriver.h"
#include "app/errors/ErrorReporter.h"
#include "app/update/KivoUpdaterDelegate.h"
#include "app/update/KivoUserDriverDelegate.h"
#include "core/ManualClock.h"
#include "settings/MemoryDefaultsStore.h"

#include "support/PrivateSystemBus.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

using Stage = UpdateSession::Stage;
using Failure = UpdateSession::Failure;

const QString kPackageKit = QStringLiteral("org.freedesktop.PackageKit");

// The driver with its delegates, for a program that dpkg's record names (or does not).
struct DriverRig {
    // With programPath given, the files already exist and nothing is written; otherwise both are
    // created in the rig's temporary directory.
    explicit DriverRig(const QDBusConnection& bus, bool fromPackage = true, int checkDeadlineMs = 20000,
                       const QString& programPath = {}, const QString& fileList = {}) {
        PackageManagerUpdateDriver::Setup setup;
        setup.programPath = programPath.isEmpty() ? dir.filePath(QStringLiteral("kivo")) : programPath;
        setup.packageFileList = fileList.isEmpty() ? dir.filePath(QStringLiteral("kivo.list")) : fileList;
        setup.runningVersion = QStringLiteral("1.0.0");
        setup.checkDeadlineMs = checkDeadlineMs;
        setup.installDeadlineMs = 120000;
        if (programPath.isEmpty()) {
            test::writeFile(setup.programPath, "#!/bin/sh\n");
            // The file list holds one path per line; with fromPackage it names the program's path,
            // otherwise only "/.".
            test::writeFile(setup.packageFileList,
                            fromPackage ? ("/.\n" + setup.programPath + "\n").toUtf8() : QByteArray("/.\n"));
        }
        driver = std::make_unique<PackageManagerUpdateDriver>(bus, setup);
        // Counts restarts instead of restarting anything.
        driver->onRestart = [this] { ++restarts; };
        driver->start(updaterDelegate, userDriverDelegate);
    }

    UpdateSession& session() { return *driver->session(); }
    // Settled means neither checking nor installing, whatever the outcome.
    bool settled() {
        const Stage stage = session().stage();
        return stage != Stage::checking && stage != Stage::installing;
    }

    // Members are constructed in declaration order: the clock before the reporter that takes it,
    // the defaults and reporter before the delegate that takes them, and the driver last, so it is
    // also destroyed first.
    QTemporaryDir dir;
    ManualClock clock;
    MemoryDefaultsStore defaults;
    ErrorReporter reporter{clock};
    KivoUpdaterDelegate updaterDelegate{defaults, reporter};
    KivoUserDriverDelegate userDriverDelegate;
    std::unique_ptr<PackageManagerUpdateDriver> driver;
    int restarts = 0;
};

// tests/platform/packagekit-stand-in on a private bus, doing what `scenario` says.
struct StandInPackageKit {
    explicit StandInPackageKit(const char* scenario) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The service finds its private bus, its scenario and the file to write its calls to
        // through the environment.
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), systemBus.address());
        environment.insert(QStringLiteral("PACKAGEKIT_SCENARIO"), QString::fromLatin1(scenario));
        environment.insert(QStringLiteral("PACKAGEKIT_CALLS"), callsFile());
        service.setProcessEnvironment(environment);
        service.setProcessChannelMode(QProcess::ForwardedChannels);
        // KIVO_TEST_PACKAGEKIT is the path of the service program.
        service.start(QStringLiteral(KIVO_TEST_PACKAGEKIT), {});
        bus = QDBusConnection::connectToBus(systemBus.address(), connectionName());
        // up turns true once PackageKit's name appears on the private bus.
        up = test::waitForName(bus, kPackageKit);
    }
    ~StandInPackageKit() {
        QDBusConnection::disconnectFromBus(connectionName());
        service.terminate();
        // Terminate first and kill only after 5 s without an exit.
        if (!service.waitForFinished(5000))
            service.kill();
        service.waitForFinished();
    }
    QString callsFile() const { return systemBus.dir().filePath(QStringLiteral("calls")); }
    // Unique per private bus, so several instances never share a connection.
    QString connectionName() const { return QStringLiteral("packagekit-") + systemBus.address(); }
    QStringList calls() const {
        // Empty lines are dropped, so a missing or empty file gives an empty list.
        return QString::fromUtf8(test::readFile(callsFile())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    test::PrivateSystemBus systemBus;
    QProcess service;
    QDBusConnection bus{QString()};
    bool up = false;
};

struct Case {
    const char* scenario;
    bool install;
    int checkDeadlineMs;
    Stage stage;
    Failure failure;
    QString version;
    // The call that must end the service's log for the case to be finished.
    const char* lastCall;
    // The comment's error reporter is judged through log lines below.
    bool reported; // an unexpected error reaches the error reporter
};

// Each case starts its own service and rig, runs a check and, for install cases, an install, then
// waits until the service's last logged call matches. The "hang" case uses a 300 ms check
// deadline, so the check fails with timeout after a Cancel call.
TEST(PackageManagerUpdateDriver, checksAndInstallsThroughPackageKit) {
    const Case cases[] = {
        {"update", false, 20000, Stage::available, Failure::none, "1.0.1", "GetUpdates 2", false},
        {"update", true, 20000, Stage::installing, Failure::none, "1.0.1",
         "UpdatePackages 2 kivo;1:1.0.1-2;amd64;local", false},
        {"current", false, 20000, Stage::upToDate, Failure::none, "1.0.0", "GetUpdates 2", false},
        {"offline", false, 20000, Stage::failed, Failure::network, {}, "RefreshCache False", false},
        {"broken", false, 20000, Stage::failed, Failure::repository, {}, "RefreshCache False", true},
        {"refused",
         true,
         20000,
         Stage::failed,
         Failure::authorization,
         {},
         "UpdatePackages 2 kivo;1:1.0.1-2;amd64;local",
         false},
        {"hang", false, 300, Stage::failed, Failure::timeout, {}, "Cancel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scenario) + (c.install ? " (install)" : ""));
        StandInPackageKit packageKit(c.scenario);
        ASSERT_TRUE(packageKit.up);
        DriverRig rig(packageKit.bus, true, c.checkDeadlineMs);
        // The driver can check only after it has found PackageKit, which happens asynchronously
        // after start.
        ASSERT_TRUE(test::waitUntil([&] { return rig.driver->canCheckForUpdates(); }));
        test::LogCapture log;
        rig.driver->checkForUpdates();
        EXPECT_FALSE(rig.driver->canCheckForUpdates()) << "no second check while one runs";
        ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }, std::chrono::seconds(20)));
        if (c.install) {
            ASSERT_EQ(rig.session().stage(), Stage::available);
            // Emitted as the update window would, once the check has found an update.
            emit rig.session().installRequested();
            ASSERT_TRUE(
                test::waitUntil([&] { return rig.restarts > 0 || rig.settled(); }, std::chrono::seconds(20)));
        }
        // The stage can settle before the service has logged its last call, so the log is awaited
        // separately.
        ASSERT_TRUE(test::waitUntil([&] {
            return packageKit.calls().endsWith(QString::fromLatin1(c.lastCall));
        })) << packageKit.calls().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rig.session().stage(), c.stage);
        EXPECT_EQ(rig.session().failure(), c.failure);
        if (!c.version.isEmpty()) {
            EXPECT_EQ(rig.session().version(), c.version);
        }
        // Every session starts with the interactive hint.
        EXPECT_TRUE(packageKit.calls().first().startsWith(QLatin1String("SetHints interactive=true")));
        // Only an install without failure restarts the program and records the attempt under
        // lastUpdateInstallAttempt.
        const bool installed = c.install && c.failure == Failure::none;
        EXPECT_EQ(rig.restarts, installed ? 1 : 0);
        EXPECT_EQ(rig.defaults.contains("lastUpdateInstallAttempt"), installed);
        EXPECT_EQ(log.contains("with error") || log.contains("Sparkle aborted: "), c.reported);
        if (!installed) {
            // After anything but a successful install the driver offers a check again.
            EXPECT_TRUE(test::waitUntil([&] { return rig.driver->canCheckForUpdates(); })) << "ready again";
        }
    }
}

// One case connects to a running PackageKit with a file list that does not name the program; the
// other to a bus where PackageKit is absent. Either way the driver logs that updates come from the
// package manager and never allows a check.
TEST(PackageManagerUpdateDriver, offersNoCheckWithoutItsPackageOrPackageKit) {
    StandInPackageKit packageKit("update");
    ASSERT_TRUE(packageKit.up);
    test::PrivateSystemBus empty;
    const QString emptyName = QStringLiteral("empty-") + empty.address();
    QDBusConnection emptyBus = QDBusConnection::connectToBus(empty.address(), emptyName);
    struct {
        const char* what;
        QDBusConnection bus;
        bool fromPackage;
    } const cases[] = {{"not from its package", packageKit.bus, false}, {"no PackageKit", emptyBus, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        DriverRig rig(c.bus, c.fromPackage);
        ASSERT_TRUE(test::waitUntil([&] { return log.contains("updates come from the package manager"); }));
        rig.driver->checkForUpdates();
        // Lets any queued work run before the stage is read.
        test::processEvents();
        EXPECT_FALSE(rig.driver->canCheckForUpdates());
        EXPECT_EQ(rig.session().stage(), Stage::idle);
    }
    QDBusConnection::disconnectFromBus(emptyName);
    // Checked after both cases: the running service never received any call.
    EXPECT_TRUE(packageKit.calls().isEmpty());
}

TEST(PackageManagerUpdateDriver, closingTheWindowStopsACheck) {
    StandInPackageKit packageKit("hang");
    ASSERT_TRUE(packageKit.up);
    DriverRig rig(packageKit.bus);
    ASSERT_TRUE(test::waitUntil([&] { return rig.driver->canCheckForUpdates(); }));
    rig.driver->checkForUpdates();
    // The check is under way once the service has logged the cache refresh.
    ASSERT_TRUE(
        test::waitUntil([&] { return packageKit.calls().contains(QStringLiteral("RefreshCache False")); }));
    test::LogCapture log;
    emit rig.session().dismissed();
    // Dismissing the session cancels the running transaction.
    EXPECT_TRUE(test::waitUntil([&] { return packageKit.calls().endsWith(QStringLiteral("Cancel")); }));
    EXPECT_EQ(rig.session().stage(), Stage::idle);
    EXPECT_TRUE(rig.driver->canCheckForUpdates());
    EXPECT_TRUE(log.contains("Sparkle update session ending"));
}

TEST(PackageManagerUpdateDriver, startsTheProgramAgainOnceKivoHasEnded) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("kivo"));
    const QString started = dir.filePath(QStringLiteral("started"));
    // The script writes the started file when run, which shows when the driver launched it.
    test::writeFile(program, ("#!/bin/sh\necho again > '" + started + "'\n").toUtf8());
    // Only the owner may read, write and run the script.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess running; // stands for the Kivo that quits
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    // startAfterExit waits for the given pid to end before running the program.
    ASSERT_TRUE(PackageManagerUpdateDriver::startAfterExit(program, running.processId()));
    // For 500 ms, while the old process still runs, the file must not appear.
    EXPECT_FALSE(test::waitUntil([&] { return QFile::exists(started); }, std::chrono::milliseconds(500)))
        << "not while the old one runs";
    running.kill();
    running.waitForFinished();
    EXPECT_TRUE(test::waitUntil([&] { return QFile::exists(started); }));
}

// The real PackageKit daemon, which tests/package/packagekit-update starts on a private system bus over a
// private package database holding kivo 1.0.0, with a file repository that offers 1.0.1.
TEST(PackageKitDaemon, findsAndInstallsTheNewerVersion) {
    // Set only by the script that runs the real daemon; otherwise the test is skipped.
    const QString address = qEnvironmentVariable("KIVO_PACKAGEKIT_BUS");
    if (address.isEmpty())
        GTEST_SKIP() << "run by tests/package/packagekit-update";
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("real-packagekit"));
    // The script names the installed program and its file list, so the rig writes no files of its
    // own.
    DriverRig rig(bus, true, 120000, qEnvironmentVariable("KIVO_PACKAGEKIT_PROGRAM"),
                  qEnvironmentVariable("KIVO_PACKAGEKIT_FILE_LIST"));
    ASSERT_TRUE(test::waitUntil([&] { return rig.driver->canCheckForUpdates(); }, std::chrono::seconds(20)));
    rig.driver->checkForUpdates();
    ASSERT_TRUE(test::waitUntil([&] { return rig.settled(); }, std::chrono::seconds(120)));
    ASSERT_EQ(rig.session().stage(), Stage::available) << rig.session().details().toStdString();
    EXPECT_EQ(rig.session().version(), QStringLiteral("1.0.1"));
    emit rig.session().installRequested();
    ASSERT_TRUE(
        test::waitUntil([&] { return rig.restarts > 0 || rig.settled(); }, std::chrono::seconds(120)));
    EXPECT_EQ(rig.restarts, 1) << rig.session().details().toStdString();
    // The attempt recorded is the version installed.
    EXPECT_EQ(rig.defaults.stringValue("lastUpdateInstallAttempt").value,
              std::optional<std::string>("1.0.1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("real-packagekit"));
}

} // namespace
} // namespace kivo
