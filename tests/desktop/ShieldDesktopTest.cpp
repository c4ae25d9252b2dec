#include "app/rules/BlockRuleStore.h"
#include "app/shell/AppDelegate.h"
#include "app/shield/ShieldOverlayController.h"
#include "desktop/DesktopSupport.h"
#include "platform/linux/CombinedSessionLock.h"
#include "platform/linux/DesktopLockShortcuts.h"
#include "platform/linux/LogindSessionLock.h"
#include "platform/linux/ScreenSaverLockCalls.h"
#include "platform/linux/XScreenSaverLock.h"
#include "support/StandInLoginManager.h"
#include "ui/ShellRig.h"
#include "ui/shield/KeyboardWatch.h"
#include "ui/shield/QtShieldWindowSystem.h"
#include "ui/shield/ShieldVeil.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

// Runs on a real X server with two monitors side by side: two RandR outputs, or two screens joined with
// Xinerama, of which Qt sees one screen as wide as both; with a panel along the top of each monitor and
// whichever window manager scripts/with-desktop started.

namespace kivo {
namespace {

// Counts the Tab presses that reach any window of Kivo.
struct TabCounter : QObject {
    int presses = 0;
    TabCounter() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType() && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            ++presses;
        return false;
    }
};

// Each veil with the windows the X server shows over its part of the screen; empty while every veil is on
// top of everything on its monitor.
QStringList uncovered(const std::vector<ShieldVeil*>& veils) {
    QStringList report;
    for (ShieldVeil* veil : veils) {
        const QRect place = test::xGeometry(*veil);
        const QStringList above = test::xWindowsAbove(*veil, place);
        if (!above.isEmpty())
            report << QStringLiteral("veil at %1,%2 under %3")
                          .arg(place.x())
                          .arg(place.y())
                          .arg(above.join(", "));
    }
    return report;
}

TEST(ShieldOnTheDesktop, CoversEveryMonitorAboveItsPanelsHoldsTheKeyboardAndEscapeOnTheSecondOneCancels) {
    const std::vector<QRect> heads = test::xHeads();
    ASSERT_EQ(heads.size(), 2u) << "needs two monitors";
    test::ShellRig rig;
    rig.shell->launch();
    // A second window that the window manager could switch to.
    QWidget other;
    other.setWindowTitle(QStringLiteral("other window"));
    other.resize(300, 200);
    other.show();
    ASSERT_TRUE(test::waitOnDesktop([&] { return other.isVisible() && other.windowHandle()->isExposed(); }));

    auto& d = rig.shell->delegate();
    auto group = d.store().groups().front();
    group.unlockPolicy = UnlockPolicy::waitToUnlock(120);
    d.store().replaceGroup(group.id, group);
    bool unlocked = false;
    d.overlayController().present(group, d.store(), [&](BlockRuleStore&) { unlocked = true; });

    auto& shield = rig.shell->shieldWindows();
    ASSERT_TRUE(test::waitOnDesktop([&] {
        const auto veils = shield.veils();
        return veils.size() == heads.size() && std::all_of(veils.begin(), veils.end(), [](ShieldVeil* v) {
                   return v->windowHandle() && v->windowHandle()->isExposed();
               });
    }));
    // Where the X server has the veils, which need not be where Qt asked for them.
    for (const QRect& head : heads) {
        EXPECT_TRUE(test::waitOnDesktop([&] {
            const auto veils = shield.veils();
            return std::any_of(veils.begin(), veils.end(),
                               [&](ShieldVeil* v) { return test::xGeometry(*v) == head; });
        })) << "the head at "
            << head.x() << "," << head.y() << " is covered";
    }
    const auto onTop = [&] {
        return test::waitOnDesktop([&] { return uncovered(shield.veils()).isEmpty(); });
    };
    EXPECT_TRUE(onTop()) << uncovered(shield.veils()).join("; ").toStdString();
    ASSERT_TRUE(test::waitOnDesktop([&] { return shield.isGrabbing(); })) << "keyboard and pointer grabbed";

    // With the grab held the window manager never sees its switching shortcut: Kivo gets the keys.
    TabCounter tabs;
    auto switchReachesKivo = [&] {
        // Ahead of the shield's own filter, which a rebuild installs again and which drops a key meant for
        // a window under the veils.
        qApp->installEventFilter(&tabs);
        const int before = tabs.presses;
        test::xdotool({"key", "--clearmodifiers", "alt+Tab"});
        return test::waitOnDesktop([&] { return tabs.presses > before; });
    };
    EXPECT_TRUE(switchReachesKivo()) << "the window manager's switch went to the shield";
    EXPECT_TRUE(d.overlayController().isShown());

    // A task bar asks the window manager to activate another window, which the grabs do not stop.
    ASSERT_TRUE(test::xdotool({"windowactivate", QString::number(other.winId())}));
    EXPECT_TRUE(test::waitOnDesktop([&] { return test::xActiveWindow() == other.winId(); }))
        << "the window manager activated the other window";
    EXPECT_TRUE(onTop()) << uncovered(shield.veils()).join("; ").toStdString();

    // Windows that come up during the countdown: another program's, and a notice that no window manager
    // places, over the first monitor.
    QWidget late;
    late.setWindowTitle(QStringLiteral("late window"));
    late.resize(300, 200);
    late.show();
    QWidget notice(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    notice.setGeometry(heads.front().x() + 20, heads.front().y() + 20, 200, 80);
    notice.show();
    ASSERT_TRUE(test::waitOnDesktop([&] { return test::xViewable(late) && test::xViewable(notice); }));
    EXPECT_TRUE(onTop()) << uncovered(shield.veils()).join("; ").toStdString();

    // A monitor switched off and on again mid-count, where the desktop has outputs to switch: the veils
    // follow it, on top, and the countdown goes on.
    const auto covers = [&](const std::vector<QRect>& wanted) {
        return test::waitOnDesktop([&] {
            const auto veils = shield.veils();
            return veils.size() == wanted.size() &&
                   std::all_of(wanted.begin(), wanted.end(), [&](const QRect& head) {
                       return std::any_of(veils.begin(), veils.end(), [&](ShieldVeil* v) {
                           return v->windowHandle()->isExposed() && test::xGeometry(*v) == head;
                       });
                   });
        });
    };
    const auto screens = QGuiApplication::screens();
    if (std::any_of(screens.begin(), screens.end(), [](QScreen* s) { return s->name() == "DUMMY1"; })) {
        ASSERT_TRUE(test::runOnDesktop(QStringLiteral("xrandr"), {"--output", "DUMMY1", "--off"}));
        EXPECT_TRUE(covers({heads.front()})) << "one veil on the monitor left";
        ASSERT_TRUE(test::runOnDesktop(QStringLiteral("xrandr"),
                                       {"--output", "DUMMY1", "--mode", "1280x800", "--right-of", "DUMMY0"}));
        EXPECT_TRUE(covers(heads)) << "a veil on each monitor again";
        EXPECT_TRUE(onTop()) << uncovered(shield.veils()).join("; ").toStdString();
        EXPECT_TRUE(d.overlayController().isShown());
        ASSERT_TRUE(test::waitOnDesktop([&] { return shield.isGrabbing(); })) << "grabbing again";
    }

    // Unmapped from outside, which ends its grab, the primary veil comes back where it was, on top, and
    // grabs again.
    ShieldVeil* primary = nullptr;
    for (ShieldVeil* v : shield.veils())
        primary = v->isPrimary() ? v : primary;
    ASSERT_TRUE(primary);
    const QRect covered = test::xGeometry(*primary);
    int hidden = 0;
    QObject::connect(&shield, &QtShieldWindowSystem::veilHiddenFromOutside, [&] { ++hidden; });
    test::xdotool({"windowunmap", QString::number(primary->winId())});
    ASSERT_TRUE(test::waitOnDesktop([&] { return hidden > 0; })) << "the veil was seen hidden";
    ASSERT_TRUE(test::waitOnDesktop([&] {
        return primary->windowHandle()->isExposed() && shield.isGrabbing();
    })) << "shown again and grabbing";
    EXPECT_TRUE(test::waitOnDesktop([&] { return test::xGeometry(*primary) == covered; })) << "in its place";
    EXPECT_TRUE(onTop()) << uncovered(shield.veils()).join("; ").toStdString();
    EXPECT_TRUE(switchReachesKivo()) << "the grab was taken again";
    EXPECT_FALSE(shield.isRetryingGrab());

    // Over the other head, and only then the key.
    const auto beside =
        std::find_if(heads.begin(), heads.end(), [&](const QRect& h) { return !covered.contains(h); });
    ASSERT_NE(beside, heads.end());
    ASSERT_TRUE(test::xdotool({"mousemove", "--sync", QString::number(beside->center().x()),
                               QString::number(beside->center().y())}));
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !d.overlayController().isShown(); })) << "Escape cancels";
    EXPECT_FALSE(unlocked);
    EXPECT_FALSE(shield.isGrabbing()) << "the grabs are released";
}

// Running and not a zombie.
bool alive(qint64 pid) {
    const QByteArray stat = test::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat[end + 2] != 'Z';
}

// Each veil that the windows over it (the locker's) leave more than a tenth of uncovered.
QStringList notUnderLocker(const std::vector<ShieldVeil*>& veils) {
    static const QRegularExpression place(QStringLiteral(R"((\d+)x(\d+)\+(-?\d+)\+(-?\d+)$)"));
    QStringList report;
    for (ShieldVeil* veil : veils) {
        const QRect area = test::xGeometry(*veil);
        const QStringList above = test::xWindowsAbove(*veil, area);
        qint64 best = 0;
        for (const QString& window : above) {
            const auto m = place.match(window);
            const QRect over = QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                                     m.captured(2).toInt()) &
                               area;
            best = std::max<qint64>(best, qint64(over.width()) * over.height());
        }
        if (best * 10 < qint64(area.width()) * area.height() * 9)
            report
                << QStringLiteral("veil at %1,%2 under %3").arg(area.x()).arg(area.y()).arg(above.join(", "));
    }
    return report;
}

// xscreensaver will not lock for root: run as root, it runs as an ordinary user made for it, with a
// home of its own. It blanks and locks after `idleTimeout` without input.
struct LockerUser {
    static constexpr const char* name = "kivo-locker";
    QTemporaryDir home;
    QStringList prefix;
    explicit LockerUser(const QByteArray& idleTimeout = "1:00:00") {
        test::writeFile(home.filePath(".xscreensaver"),
                        "mode: blank\nlock: True\nlockTimeout: 0:00:00\nfade: False\nunfade: False\n"
                        "splash: False\ntimeout: " +
                            idleTimeout + "\n");
        if (geteuid() == 0) {
            if (!getpwnam(name)) {
                EXPECT_EQ(
                    QProcess::execute(QStringLiteral("useradd"), {"-M", "-s", "/usr/sbin/nologin", name}), 0);
            }
            const passwd* user = getpwnam(name);
            EXPECT_TRUE(user);
            for (const QString& path : {home.path(), home.filePath(".xscreensaver")}) {
                EXPECT_TRUE(user && chown(path.toLocal8Bit().constData(), user->pw_uid, user->pw_gid) == 0);
            }
            test::runOnDesktop(QStringLiteral("xhost"), {QStringLiteral("+SI:localuser:%1").arg(name)});
            prefix = QStringList{"setpriv", QStringLiteral("--reuid=%1").arg(name),
                                 QStringLiteral("--regid=%1").arg(name), "--init-groups"};
        }
        prefix << "env"
               << "HOME=" + home.path();
    }
};

// A ten-minute countdown for the first group; the flag tells whether it unlocked.
std::shared_ptr<bool> presentTenMinutes(test::ShellRig& rig) {
    auto& d = rig.shell->delegate();
    auto group = d.store().groups().front();
    group.unlockPolicy = UnlockPolicy::waitToUnlock(600);
    d.store().replaceGroup(group.id, group);
    auto unlocked = std::make_shared<bool>(false);
    d.overlayController().present(group, d.store(), [unlocked](BlockRuleStore&) { *unlocked = true; });
    return unlocked;
}

// Waits until the shield has a veil on each of `heads` monitors above every window and holds the grabs.
bool wholeOn(QtShieldWindowSystem& shield, std::size_t heads) {
    return test::waitOnDesktop([&] {
        const auto veils = shield.veils();
        return veils.size() == heads && !shield.isYielding() && shield.isGrabbing() &&
               uncovered(veils).isEmpty();
    });
}

class ShieldUnderALocker : public ::testing::TestWithParam<std::string> {};

// The session locks, or sleeps and wakes, during a countdown; the real locker is started on the
// login manager's signal, as its launcher starts it.
TEST_P(ShieldUnderALocker, LetsTheLockerHoldTheScreenAndIsWholeAgainAfterIt) {
    const std::vector<QRect> heads = test::xHeads();
    ASSERT_EQ(heads.size(), 2u) << "needs two monitors";
    test::StandInLoginManager login;
    ASSERT_TRUE(login.isUp()) << "the stand-in login manager is on its bus";
    // As Kivo reaches it, through DBUS_SYSTEM_BUS_ADDRESS (read once per process: one locker a run).
    LogindSessionLock sessionLock(QDBusConnection::connectToBus(QDBusConnection::SystemBus, "kivo-test-kivo"),
                                  static_cast<quint32>(getpid()), QString());
    ASSERT_TRUE(test::waitOnDesktop([&] { return !sessionLock.sessionPath().isEmpty(); }))
        << "Kivo found its session by its process";
    test::ShellRig rig;
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    d.overlayController().followSessionLock(sessionLock);
    // The user's idle time goes on through the lock: after it the shield still keeps the keyboard.
    XScreenSaverLock idle;
    ASSERT_TRUE(test::waitOnDesktop([&] { return idle.isFollowing(); }));
    d.overlayController().followUserIdle(idle, std::chrono::seconds(3));
    const auto unlocked = presentTenMinutes(rig);
    auto& shield = rig.shell->shieldWindows();
    const auto whole = [&] { return wholeOn(shield, heads.size()); };
    ASSERT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    const auto remaining = [&] { return d.overlayController().countdownState()->remainingSeconds; };
    KeyboardWatch probe;
    const auto held = [&] { return probe.heldByOther().value_or(false); };
    QWidget notice(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    notice.setGeometry(heads.front().x() + 20, heads.front().y() + 20, 200, 80);

    const bool daemon = GetParam() == "xscreensaver";
    LockerUser user;
    QStringList command{QString::fromStdString(GetParam())};
    if (GetParam() == "i3lock")
        command << "-n"; // stays in front, so its process is the locker's
    if (daemon)
        command = user.prefix + QStringList{"xscreensaver-command", "-lock"};
    for (const QString trigger : {"Lock", "Sleep"}) {
        SCOPED_TRACE(trigger.toStdString());
        QProcess saver;
        if (daemon) {
            saver.setProcessChannelMode(QProcess::ForwardedChannels);
            saver.start(user.prefix.front(), user.prefix.mid(1) + QStringList{"xscreensaver", "-no-splash"});
            ASSERT_TRUE(test::waitOnDesktop([&] {
                QProcess version;
                version.start(user.prefix.front(),
                              user.prefix.mid(1) + QStringList{"xscreensaver-command", "-version"});
                return version.waitForFinished() && version.exitCode() == 0;
            })) << "xscreensaver runs";
        }
        const qint64 left = remaining();
        const qint64 started = login.call(trigger, command);
        const qint64 locker = daemon ? saver.processId() : started;
        ASSERT_TRUE(test::waitOnDesktop([&] { return shield.isYielding() && !shield.isGrabbing(); }));
        ASSERT_TRUE(test::waitOnDesktop([&] { return held() && notUnderLocker(shield.veils()).isEmpty(); }))
            << "the locker holds the keyboard, over every veil: "
            << notUnderLocker(shield.veils()).join("; ").toStdString();
        if (trigger == "Sleep")
            login.call("Wake");
        // Windows mapped over everything, which the veils would answer by raising themselves.
        for (int i = 0; i < 3; ++i) {
            notice.show();
            ASSERT_TRUE(test::waitOnDesktop([&] { return test::xViewable(notice); }));
            notice.hide();
            ASSERT_TRUE(test::waitOnDesktop([&] { return !test::xViewable(notice); }));
        }
        test::xdotool({"key", "Escape"});
        // Past the second a locker keeps trying to grab, and the shield's own two seconds of grab retries.
        QElapsedTimer since;
        since.start();
        test::waitOnDesktop([&] { return !alive(locker) || since.elapsed() > 3000; });
        EXPECT_TRUE(alive(locker)) << "the locker still runs";
        EXPECT_TRUE(held()) << "and holds the keyboard";
        EXPECT_TRUE(notUnderLocker(shield.veils()).isEmpty())
            << notUnderLocker(shield.veils()).join("; ").toStdString();
        EXPECT_TRUE(d.overlayController().isShown()) << "Escape at the lock screen is the locker's";
        rig.clock.advance(std::chrono::seconds(5));
        EXPECT_EQ(remaining(), left) << "the countdown stands still while locked";

        // The user unlocks: the locker ends.
        ASSERT_EQ(kill(static_cast<pid_t>(locker), SIGTERM), 0);
        ASSERT_TRUE(test::waitOnDesktop([&] { return !alive(locker); }));
        EXPECT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
        rig.clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(remaining(), left - 1) << "the countdown goes on";
        EXPECT_TRUE(shield.isGrabbing() && held()) << "Kivo holds the keyboard without a key typed";
        saver.waitForFinished();
    }
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !d.overlayController().isShown(); })) << "Escape cancels";
    EXPECT_FALSE(*unlocked);
}

INSTANTIATE_TEST_SUITE_P(Lockers, ShieldUnderALocker,
                         ::testing::Values("i3lock", "xsecurelock", "xscreensaver"),
                         [](const auto& info) { return info.param; });

// An idle lock: with no input the X server's screen saver turns on and xss-lock starts the locker, with
// no word to logind first.
TEST(ShieldUnderAnIdleLock, LetsTheLockerOfTheServersScreenSaverHoldTheScreen) {
    const std::vector<QRect> heads = test::xHeads();
    ASSERT_EQ(heads.size(), 2u) << "needs two monitors";
    test::StandInLoginManager login; // xss-lock follows a login session too
    ASSERT_TRUE(login.isUp());
    XScreenSaverLock idleLock;
    ASSERT_TRUE(test::waitOnDesktop([&] { return idleLock.isFollowing(); }));
    test::ShellRig rig;
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    d.overlayController().followSessionLock(idleLock);
    presentTenMinutes(rig);
    auto& shield = rig.shell->shieldWindows();
    const auto whole = [&] { return wholeOn(shield, heads.size()); };
    ASSERT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    KeyboardWatch probe;
    const auto held = [&] { return probe.heldByOther().value_or(false); };

    QProcess launcher;
    launcher.setProcessChannelMode(QProcess::ForwardedChannels);
    launcher.start(QStringLiteral("xss-lock"), {"--session=c7", "--ignore-sleep", "--", "i3lock", "-n"});
    ASSERT_TRUE(launcher.waitForStarted());
    ASSERT_TRUE(test::runOnDesktop(QStringLiteral("xset"), {"s", "3", "0"}));
    qint64 pid = 0;
    ASSERT_TRUE(test::waitOnDesktop([&] {
        QProcess find;
        find.start(QStringLiteral("pgrep"), {"-P", QString::number(launcher.processId()), "i3lock"});
        find.waitForFinished();
        pid = find.readAllStandardOutput().trimmed().toLongLong();
        return pid > 0;
    })) << "the screen saver turned on and xss-lock started i3lock";
    ASSERT_TRUE(test::waitOnDesktop([&] { return held() && notUnderLocker(shield.veils()).isEmpty(); }))
        << "i3lock holds the keyboard, over every veil: "
        << notUnderLocker(shield.veils()).join("; ").toStdString();
    test::xdotool({"key", "Escape"});
    QElapsedTimer since;
    since.start();
    test::waitOnDesktop([&] { return !alive(pid) || since.elapsed() > 3000; });
    EXPECT_TRUE(alive(pid) && held()) << "i3lock still runs and holds the keyboard";
    EXPECT_TRUE(d.overlayController().isShown()) << "Escape at the lock screen is i3lock's";

    // The user unlocks; no second idle lock follows.
    ASSERT_TRUE(test::runOnDesktop(QStringLiteral("xset"), {"s", "off"}));
    ASSERT_TRUE(test::runOnDesktop(QStringLiteral("xset"), {"s", "reset"}));
    kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(test::waitOnDesktop([&] { return !alive(pid); }));
    EXPECT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    launcher.terminate();
    launcher.waitForFinished();
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !d.overlayController().isShown(); })) << "Escape cancels";
}

// Lockers that tell no one: i3lock as xautolock starts it, a stand-in that lets go of the keyboard for a
// moment while its window stays, and lockers on their own idle timers:
// xscreensaver's, and mate-screensaver's and cinnamon-screensaver's on the session manager's word that the
// session is idle (a stand-in's here). They lock while the shield has let go of the keyboard for a user who
// is away.
class ShieldUnderAQuietLocker : public ::testing::TestWithParam<std::string> {};

TEST_P(ShieldUnderAQuietLocker, StandsStillBehindItAndIsWholeAtOnceAfterIt) {
    using namespace std::chrono_literals;
    const QString name = QString::fromStdString(GetParam());
    if (name == "kscreenlocker")
        GTEST_SKIP()
            << "kscreenlocker locks only inside a Plasma session (ksmserver and KWin), not set up here";
    if (name == "gnome-shell")
        GTEST_SKIP() << "GNOME Shell's lock screen needs GNOME Shell as the window manager, not set up here";
    const QString program = name == "handover-locker" ? QStringLiteral(KIVO_TEST_HANDOVER_LOCKER) : name;
    if (QStandardPaths::findExecutable(program).isEmpty())
        GTEST_SKIP() << name.toStdString() << " is not installed";
    const std::vector<QRect> heads = test::xHeads();
    ASSERT_EQ(heads.size(), 2u) << "needs two monitors";
    XScreenSaverLock idle;
    ASSERT_TRUE(test::waitOnDesktop([&] { return idle.isFollowing(); }));
    test::ShellRig rig;
    rig.shell->launch();
    auto& controller = rig.shell->delegate().overlayController();
    controller.followUserIdle(idle, 3s);
    const auto unlocked = presentTenMinutes(rig);
    auto& shield = rig.shell->shieldWindows();
    const auto whole = [&] { return wholeOn(shield, heads.size()); };
    ASSERT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    KeyboardWatch probe;
    const auto held = [&] { return probe.heldByOther().value_or(false); };
    const auto remaining = [&] { return controller.countdownState()->remainingSeconds; };
    // The countdown's clock is the test's: it moves while the desktop is left alone.
    const auto onward = [&](auto&& done) {
        return test::waitOnDesktop([&] {
            rig.clock.advance(200ms);
            return done();
        });
    };
    ASSERT_TRUE(onward([&] { return controller.isAsideWhileAway() && !shield.isGrabbing(); }));

    // The locker's idle timer starts now; the test's clock stands still until the locker holds the keyboard.
    LockerUser user("0:00:05");
    QTemporaryDir schemas;
    QProcess presence;
    QProcess locker;
    locker.setProcessChannelMode(QProcess::ForwardedChannels);
    if (name == "i3lock" || name == "handover-locker") {
        locker.start(program, name == "i3lock" ? QStringList{"-n"} : QStringList{});
    } else if (name == "xscreensaver") {
        locker.start(user.prefix.front(), user.prefix.mid(1) + QStringList{"xscreensaver", "-no-splash"});
    } else {
        presence.setProcessChannelMode(QProcess::ForwardedChannels);
        presence.start(QStringLiteral(KIVO_TEST_SESSION_PRESENCE), {"2"});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Debian's cinnamon-screensaver reads a schema of the Cinnamon desktop it comes without.
        if (name == "cinnamon-screensaver") {
            for (const QFileInfo& file :
                 QDir(QStringLiteral("/usr/share/glib-2.0/schemas")).entryInfoList(QDir::Files))
                QFile::copy(file.filePath(), schemas.filePath(file.fileName()));
            test::writeFile(schemas.filePath(QStringLiteral("org.cinnamon.keyboard.gschema.xml")),
                            R"(<schemalist><schema id="org.cinnamon.keyboard" path="/org/cinnamon/keyboard/">
<key name="keyboard-type" type="s"><default>'tablet'</default></key>
<key name="keyboard-size" type="i"><default>3</default></key>
<key name="activation-mode" type="s"><default>'accessible'</default></key></schema></schemalist>)");
            ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas.path()}), 0);
            environment.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemas.path());
        }
        locker.setProcessEnvironment(environment);
        locker.start(name, name == "mate-screensaver" ? QStringList{"--no-daemon"} : QStringList{"--hold"});
    }
    ASSERT_TRUE(locker.waitForStarted());
    // A locker locks at its own pace (its idle timer, then a fade), slower still on a busy machine.
    ASSERT_TRUE(test::waitUntil([&] { return held(); }, 3 * test::desktopDeadline))
        << name.toStdString() << " locked on its own";
    const qint64 left = remaining();
    ASSERT_TRUE(onward([&] { return controller.isYieldingToLock(); })) << "the shield saw the lock";
    EXPECT_EQ(remaining(), left) << "not a second counted behind the locker";
    // mate-screensaver fades out first, holding the keyboard before its windows come.
    EXPECT_TRUE(onward([&] { return notUnderLocker(shield.veils()).isEmpty(); }))
        << "the locker's windows above every veil: "
        << notUnderLocker(shield.veils()).join("; ").toStdString();
    // Several seconds locked, with windows mapped over everything meanwhile, which the veils would answer by
    // raising themselves.
    QWidget notice(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    notice.setGeometry(heads.front().x() + 20, heads.front().y() + 20, 200, 80);
    for (int i = 0; i < 3; ++i) {
        notice.show();
        ASSERT_TRUE(onward([&] { return test::xViewable(notice); }));
        notice.hide();
        ASSERT_TRUE(onward([&] { return !test::xViewable(notice); }));
    }
    // The user is back, at the lock screen: the locker keeps the keyboard. (mate-screensaver and
    // cinnamon-screensaver, run by root here, blank without a lock: a key would end them.)
    if (name == "i3lock" || name == "xscreensaver")
        test::xdotool({"key", "a"});
    QElapsedTimer since;
    since.start();
    onward([&] { return since.elapsed() > 4000; });
    EXPECT_EQ(locker.state(), QProcess::Running) << name.toStdString() << " still runs";
    EXPECT_EQ(remaining(), left) << "the countdown stands still while locked";
    EXPECT_TRUE(held()) << name.toStdString() << " still holds the keyboard";
    EXPECT_TRUE(notUnderLocker(shield.veils()).isEmpty())
        << "the locker's windows above every veil: "
        << notUnderLocker(shield.veils()).join("; ").toStdString();

    // Unlocked with no key typed: the shield is whole at once and keeps the keyboard. cinnamon-screensaver
    // ends its lock on being told; ended, it would leave its backup locker in front.
    if (name == "cinnamon-screensaver") {
        QProcess deactivate;
        deactivate.setProcessEnvironment(locker.processEnvironment());
        deactivate.start(QStringLiteral("cinnamon-screensaver-command"), {"--deactivate"});
        ASSERT_TRUE(deactivate.waitForFinished());
    }
    locker.terminate();
    ASSERT_TRUE(locker.waitForFinished());
    EXPECT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    since.restart();
    onward([&] { return since.elapsed() > 2000 || remaining() <= left - 2; });
    EXPECT_TRUE(shield.isGrabbing() && held()) << "Kivo holds the keyboard without a key typed";
    EXPECT_FALSE(controller.isAsideWhileAway());
    EXPECT_LT(remaining(), left) << "the countdown goes on";
    presence.terminate();
    presence.waitForFinished();
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !controller.isShown(); })) << "Escape cancels";
    EXPECT_FALSE(*unlocked);
}

INSTANTIATE_TEST_SUITE_P(Lockers, ShieldUnderAQuietLocker,
                         ::testing::Values("i3lock", "handover-locker", "xscreensaver", "mate-screensaver",
                                           "cinnamon-screensaver", "kscreenlocker", "gnome-shell"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
// A desktop's own lock during a countdown, the last key just typed: its lock command (which asks its
// screen saver over the session bus) and its lock shortcut typed on the shield (which Kivo turns into the
// login manager's lock, which the desktop's locker follows) lock the session over the shield.
struct DesktopLock {
    std::string name;
    const char* currentDesktop;
    QStringList session; // started once, before the locker; empty for none
    QStringList locker;  // started for each lock, and ended for the unlock; empty where the session locks
    QStringList unlock;  // where the session locks, what unlocks it
    QStringList query;   // what the locker says of itself
    const char* locked;
    const char* unlocked;
    QStringList onLoginLock; // what the locker does on the login manager's Lock in a real session
    QStringList lockCommand;
    const char* shortcut; // as xdotool names it
    // The lock screen is drawn by the compositor above every window, and no X window shows it.
    bool inCompositor = false;
    friend void PrintTo(const DesktopLock& lock, std::ostream* out) { *out << lock.name; }
};

class ShieldOnADesktop : public ::testing::TestWithParam<DesktopLock> {};

TEST_P(ShieldOnADesktop, ItsLockCommandAndLockShortcutLockOverTheCountdown) {
    const DesktopLock& desktop = GetParam();
    const std::vector<QRect> heads = test::xHeads();
    ASSERT_EQ(heads.size(), 2u) << "needs two monitors";
    qputenv("XDG_CURRENT_DESKTOP", desktop.currentDesktop);
    test::StandInLoginManager login;
    ASSERT_TRUE(login.isUp()) << "the stand-in login manager is on its bus";
    LogindSessionLock sessionLock(QDBusConnection::connectToBus(QDBusConnection::SystemBus, "kivo-test-kivo"),
                                  static_cast<quint32>(getpid()), QString());
    ASSERT_TRUE(test::waitOnDesktop([&] { return !sessionLock.sessionPath().isEmpty(); }));
    ScreenSaverLockCalls busLocks;
    ASSERT_TRUE(test::waitOnDesktop([&] { return busLocks.isFollowing(); })) << "the session bus is watched";
    CombinedSessionLock both({&sessionLock, &busLocks});
    login.call("SetSessionLocker", desktop.onLoginLock);
    // Asked while it starts, it may fail: that is no answer.
    const auto lockerSays = [&](const char* state) {
        QProcess query;
        query.start(desktop.query.front(), desktop.query.mid(1));
        test::waitOnDesktop([&] { return query.state() == QProcess::NotRunning; });
        return query.readAllStandardOutput().contains(state);
    };
    QProcess session;
    session.setProcessChannelMode(QProcess::ForwardedChannels);
    // The desktop's session starts helpers of its own that keep the test's output open: it runs in a
    // process group of its own, and the whole group ends with the test, however the test ends.
    session.setChildProcessModifier([] { ::setpgid(0, 0); });
    struct GroupEnd {
        QProcess& leader;
        ~GroupEnd() {
            const auto group = static_cast<pid_t>(leader.processId());
            if (group > 0) {
                leader.terminate();
                leader.waitForFinished(5000);
                ::kill(-group, SIGKILL);
            }
        }
    } groupEnd{session};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_SESSION_ID"), QStringLiteral("c7")); // the stand-in's session
    session.setProcessEnvironment(environment);
    if (!desktop.session.isEmpty()) {
        session.start(desktop.session.front(), desktop.session.mid(1));
        ASSERT_TRUE(session.waitForStarted());
    }

    test::ShellRig rig;
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    d.overlayController().followSessionLock(both);
    d.overlayController().followSessionLocker(sessionLock);
    auto& shield = rig.shell->shieldWindows();
    shield.setLockShortcuts(&DesktopLockShortcuts::read);
    const auto unlocked = presentTenMinutes(rig);
    const auto whole = [&] { return wholeOn(shield, heads.size()); };
    ASSERT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
    KeyboardWatch probe;
    const auto held = [&] { return probe.heldByOther().value_or(false); };
    const auto overEveryVeil = [&] {
        return desktop.inCompositor || notUnderLocker(shield.veils()).isEmpty();
    };

    for (const QString way : {"lock command", "lock shortcut"}) {
        SCOPED_TRACE(way.toStdString());
        QProcess locker;
        locker.setProcessChannelMode(QProcess::ForwardedChannels);
        locker.setProcessEnvironment(environment);
        if (!desktop.locker.isEmpty())
            locker.start(desktop.locker.front(), desktop.locker.mid(1));
        // A whole desktop shell may take long to come up on a loaded machine.
        ASSERT_TRUE(test::waitUntil([&] { return lockerSays(desktop.unlocked); }, 3 * test::desktopDeadline))
            << "the locker runs";
        ASSERT_TRUE(whole());
        test::xdotool({"key", "a"}); // the last key, just typed
        QElapsedTimer took;
        took.start();
        QProcess command;
        if (way == "lock command")
            command.start(desktop.lockCommand.front(), desktop.lockCommand.mid(1));
        else
            test::xdotool({"key", desktop.shortcut});
        // The countdown's clock is the test's: it moves on while the locker comes up.
        ASSERT_TRUE(test::waitOnDesktop([&] {
            rig.clock.advance(std::chrono::milliseconds(100));
            return lockerSays(desktop.locked) && held() && overEveryVeil();
        })) << "locked, the locker over every veil: "
            << notUnderLocker(shield.veils()).join("; ").toStdString();
        std::cout << desktop.name << ", " << way.toStdString() << ": locked after " << took.elapsed()
                  << " ms\n";
        command.waitForFinished();
        // The user stays at the lock screen a while.
        rig.clock.advance(std::chrono::seconds(2));

        test::xdotool({"key", "Escape"});
        QElapsedTimer since;
        since.start();
        test::waitOnDesktop([&] { return !lockerSays(desktop.locked) || since.elapsed() > 3000; });
        EXPECT_TRUE(lockerSays(desktop.locked)) << "still locked";
        EXPECT_TRUE(held()) << "the locker holds the keyboard";
        EXPECT_TRUE(d.overlayController().isShown()) << "Escape at the lock screen is the locker's";

        // The user unlocks: the locker lets go.
        if (desktop.locker.isEmpty()) {
            ASSERT_TRUE(test::runOnDesktop(desktop.unlock.front(), desktop.unlock.mid(1)));
        } else {
            locker.terminate();
            ASSERT_TRUE(locker.waitForFinished());
        }
        took.restart();
        EXPECT_TRUE(whole()) << uncovered(shield.veils()).join("; ").toStdString();
        std::cout << desktop.name << ", " << way.toStdString() << ": the shield holds the keyboard again "
                  << took.elapsed() << " ms after the unlock\n";
    }
    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !d.overlayController().isShown(); })) << "Escape cancels";
    EXPECT_FALSE(*unlocked);
}

const QStringList kMateQuery{"mate-screensaver-command", "--query"};
const QStringList kMateLock{"mate-screensaver-command", "--lock"};
const QStringList kMateLocker{"mate-screensaver", "--no-daemon"};
// A D-Bus call: with `--print-reply` to read its answer, else sent without waiting for one.
QStringList call(const char* service, const char* path, const char* method, bool answer = true) {
    return {"dbus-send",
            "--session",
            answer ? "--print-reply" : "--type=method_call",
            QStringLiteral("--dest=%1").arg(QLatin1String(service)),
            path,
            method};
}

// XFCE's xflock4 finds the screen saver that runs (MATE's here: Debian has none of XFCE's). KDE's locker
// lives in its session manager, under its window manager; GNOME's in its shell, which follows the login
// manager itself, and which is ended for the unlock (its own unlock needs the display manager's greeter).
const char* const kKde = "org.freedesktop.ScreenSaver";
const char* const kGnome = "org.gnome.Shell.ScreenShield";
const char* const kGnomePath = "/org/gnome/ScreenSaver";
INSTANTIATE_TEST_SUITE_P(
    Desktops, ShieldOnADesktop,
    ::testing::Values(DesktopLock{"mate",
                                  "MATE",
                                  {},
                                  kMateLocker,
                                  {},
                                  kMateQuery,
                                  "is active",
                                  "is inactive",
                                  kMateLock,
                                  kMateLock,
                                  "ctrl+alt+l"},
                      DesktopLock{"xfce",
                                  "XFCE",
                                  {},
                                  kMateLocker,
                                  {},
                                  kMateQuery,
                                  "is active",
                                  "is inactive",
                                  kMateLock,
                                  {"xflock4"},
                                  "ctrl+alt+l"},
                      DesktopLock{"kde",
                                  "KDE",
                                  {"kwin_x11", "--replace"},
                                  {"ksmserver"},
                                  {},
                                  call(kKde, "/ScreenSaver", "org.freedesktop.ScreenSaver.GetActive"),
                                  "boolean true",
                                  "boolean false",
                                  call(kKde, "/ScreenSaver", "org.freedesktop.ScreenSaver.Lock", false),
                                  call(kKde, "/ScreenSaver", "org.freedesktop.ScreenSaver.Lock", false),
                                  "super+l"},
                      DesktopLock{"gnome",
                                  "GNOME",
                                  {},
                                  {"gnome-shell", "--x11", "--replace"},
                                  {},
                                  call(kGnome, kGnomePath, "org.gnome.ScreenSaver.GetActive"),
                                  "boolean true",
                                  "boolean false",
                                  {},
                                  call(kGnome, kGnomePath, "org.gnome.ScreenSaver.Lock", false),
                                  "super+l",
                                  true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kivo
