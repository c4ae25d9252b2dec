#include "app/errors/CrashRecords.h"
#include "app/errors/ErrorReporter.h"
#include "app/errors/ErrorReportingOptions.h"
#include "app/language/LanguageController.h"
#include "app/shell/SingleInstance.h"
#include "app/shield/ShieldOverlayController.h"
#include "core/Log.h"
#include "core/QtTimerFactory.h"
#include "core/SystemClock.h"
#include "platform/linux/CombinedSessionLock.h"
#include "platform/linux/CrashRecorder.h"
#include "platform/linux/DesktopLockShortcuts.h"
#include "platform/linux/DesktopSession.h"
#include "platform/linux/DisplaySession.h"
#include "platform/linux/FreedesktopTrash.h"
#include "platform/linux/LinuxActivationPolicy.h"
#include "platform/linux/LinuxBrightnessBackend.h"
#include "platform/linux/LinuxBrowserPlatform.h"
#include "platform/linux/LinuxInstallation.h"
#include "platform/linux/LinuxShellExtension.h"
#include "platform/linux/LogindSessionLock.h"
#include "platform/linux/LogindShutdownSource.h"
#include "platform/linux/LogindWakeSource.h"
#include "platform/linux/PackageManagerUpdateDriver.h"
#include "platform/linux/QtScreenChangeSource.h"
#include "platform/linux/ScreenSaverLockCalls.h"
#include "platform/linux/TerminationSignals.h"
#include "platform/linux/XScreenSaverLock.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/linux/wayland/KwinActivationHold.h"
#include "settings/FileDefaultsStore.h"
#include "ui/shell/DesktopShell.h"
#include "ui/shield/GnomeShellShieldWindowSystem.h"
#include "ui/shield/LayerShellShieldWindowSystem.h"
#include "ui/shield/QtShieldWindowSystem.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMessageBox>

#include <memory>
#include <vector>

using namespace kivo;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivo"));
    QApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("app.kivo.Kivo"));
    // Closing the window puts it away; Kivo lives on in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    CrashRecorder::install(CrashRecords::standardDirectory());

    SingleInstance instance(SingleInstance::defaultDirectory());
    switch (instance.start()) {
    case SingleInstance::Role::handedOver:
        return 0;
    case SingleInstance::Role::failed: {
        // Started from a menu there is no terminal to read: say it in a window too.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Kivo"),
                        QStringLiteral("Kivo cannot start: %1.").arg(instance.errorString()));
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return 1;
    }
    case SingleInstance::Role::primary:
        break;
    }

    SystemClock clock;
    ErrorReporter errors(clock);

    QtTimerFactory timers;
    FileDefaultsStore defaults(FileDefaultsStore::standardDirectory());
    LogindWakeSource wake;
    QtScreenChangeSource displayChanges;
    auto browsers = LinuxBrowserPlatform::create();
    XdgAutostartLoginItem loginItem(XdgAutostartLoginItem::standardDirectory(),
                                    QApplication::applicationFilePath());
    LinuxActivationPolicy activationPolicy;
    FreedesktopTrash trash;
    const LinuxInstallation installation = LinuxInstallation::forRunningProgram();
    PackageManagerUpdateDriver::Setup updateSetup;
    // Taken now: once an update has replaced the program, /proc names the running one as deleted.
    updateSetup.programPath = QApplication::applicationFilePath();
    updateSetup.runningVersion = QApplication::applicationVersion();
    PackageManagerUpdateDriver updates(QDBusConnection::systemBus(), updateSetup);
    // Made before the shell, which follows them: a screen locker's lock wins over the shield, whether
    // logind's news starts it or the X server's screen saver turning on after the idle time.
    LogindSessionLock logindLock;
    // A program asking the desktop's screen saver to lock wins as well.
    ScreenSaverLockCalls screenSaverCalls;
    std::vector<SessionLockSource*> lockSources{&logindLock, &screenSaverCalls};
    // In a Wayland session Xwayland's screen saver sees only the input of X windows: no idle lock follows it.
    const bool wayland = DisplaySession::current().server == DisplaySession::Server::wayland;
    std::unique_ptr<XScreenSaverLock> idleLock;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !wayland) {
        idleLock = std::make_unique<XScreenSaverLock>();
        lockSources.push_back(idleLock.get());
    }
    CombinedSessionLock sessionLock(lockSources);

    // Only GNOME Shell on Wayland needs Kivo's extension for the shield to hold the keyboard.
    LinuxShellExtension shellExtension(
        wayland && DisplaySession::current().family == DisplaySession::Family::gnome,
        QDBusConnection::sessionBus(), LinuxShellExtension::standardDataDirectories());
    // Outlives the shell, whose veils let go of it as they close.
    std::unique_ptr<KwinActivationHold> kwinHold;
    const auto family = DisplaySession::current().family;
    DesktopShell shell({defaults, clock, timers, LinuxBrightnessBackend::make(), wake, displayChanges,
                        browsers->ports(), browsers->settingsOpener(), shellExtension, loginItem, trash,
                        installation, updates, errors, LanguageController::systemPreferredLanguages(),
                        QApplication::applicationVersion()},
                       activationPolicy,
                       !wayland                                  ? DesktopShell::ShieldLayer::qtWindows
                       : family == DisplaySession::Family::gnome ? DesktopShell::ShieldLayer::gnomeShell
                                                                 : DesktopShell::ShieldLayer::waylandOverlay);

    // The layer shell holds the keyboard on wlroots, and on KWin with a script of Kivo's that gives back
    // every activation; Qt's windows on Xwayland hold it nowhere in a Wayland session. On GNOME Kivo's shell
    // extension holds it; Qt's windows stand in while it is not there.
    if (wayland && shell.overlayShield() && family == DisplaySession::Family::kwin) {
        kwinHold = KwinActivationHold::connect();
        if (kwinHold)
            shell.overlayShield()->setKeyboardKeeper(
                [hold = kwinHold.get()](bool held) { hold->hold(held); });
    }
    if (wayland)
        shell.setShieldKeyboardNotHeld(!shell.overlayShield() ||
                                       (family != DisplaySession::Family::wlroots && !kwinHold));
    // An installed update has approved the quit by now; the new program starts once this one is gone.
    updates.onRestart = [&shell, program = updateSetup.programPath] {
        if (!PackageManagerUpdateDriver::startAfterExit(program, QApplication::applicationPid()))
            qCWarning(lcUpdate, "Kivo could not start again after the update");
        shell.requestTermination(TerminationReason::userInitiated);
    };
    shell.delegate().overlayController().followSessionLock(sessionLock);
    ShieldOverlayController& shieldController = shell.delegate().overlayController();
    QObject::connect(
        &shieldController, &ShieldOverlayController::shownChanged, &shell,
        [&shieldController, &browsers] { browsers->setShieldShown(shieldController.isShown()); });
    // The desktop's lock shortcut typed on the shield locks the session through the login manager.
    shell.shieldWindows().setLockShortcuts(&DesktopLockShortcuts::read);
    if (auto* gnome = shell.gnomeShield())
        gnome->setLockShortcuts(&DesktopLockShortcuts::read);
    shell.delegate().overlayController().followSessionLocker(logindLock);
    if (idleLock) {
        shell.delegate().overlayController().followUserIdle(*idleLock);
    } else if (auto* overlay = shell.overlayShield()) {
        overlay->watchIdle(ShieldOverlayController::kAwayAfter);
        shell.delegate().overlayController().followUserIdle(*overlay);
    } else if (auto* gnome = shell.gnomeShield()) {
        shell.delegate().overlayController().followUserIdle(*gnome);
    }

    // Error reporting starts once the delegate exists, as the application's initialiser does it.
    errors.start(ErrorReportingOptions::kivoDefaults());
    // Only the running instance reads them: a start that hands over leaves them for it.
    CrashRecords::reportAndRemove(CrashRecords::standardDirectory(), errors);

    QObject::connect(&instance, &SingleInstance::reopenRequested, &shell,
                     [&shell] { shell.delegate().applicationShouldHandleReopen(); });
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &shell,
                     [&shell](TerminationReason reason) { shell.requestTermination(reason); });
    LogindShutdownSource shutdown;
    QObject::connect(&shutdown, &LogindShutdownSource::shutdownStarting, &shell,
                     [&shell] { shell.requestTermination(TerminationReason::shutdown); });
    DesktopSession session;
    QObject::connect(&session, &DesktopSession::sessionEnding, &shell,
                     [&shell] { shell.requestTermination(TerminationReason::logOut); });

    shell.launch();
    return QApplication::exec();
}
