/*
 * Lists every screenshot scene in order, each with launch flags and a `setUp` callback that drives
 * a freshly launched shell into one state and returns the widget to capture. Shared helpers select
 * a sidebar section, raise a shield veil, open the update window or request a Firefox
 * accessibility prompt. Advancing the manual clock lets countdown sheets be caught either midway
 * or finished. Scenes from `screenScenes()` are appended after the local ones.
 */
#include "Scene.h"
#include "ScreenScenes.h"

#include "app/ports/UpdateDriver.h"
#include "app/rules/BlockRuleStore.h"
#include "app/sheets/EraseAllDataFlow.h"
#include "app/shell/AppDelegate.h"
#include "app/shield/ShieldOverlayController.h"
#include "app/update/UpdateSession.h"
#include "browser-monitor/AccessibilityPermissionFlow.h"
#include "core/ManualClock.h"
#include "ui/more/MorePage.h"
#include "ui/more/UpdateDialog.h"
#include "ui/sheets/SheetPresenter.h"
#include "ui/shell/DesktopShell.h"
#include "ui/shell/MainContent.h"
#include "ui/shell/MainWindow.h"
#include "ui/shield/QtShieldWindowSystem.h"
#include "ui/shield/ShieldVeil.h"

#include <QPushButton>

#include <chrono>

namespace kivo {

namespace {

// Switches the main content to `item` and returns the whole main window as the widget to capture.
QWidget* section(DesktopShell& shell, SidebarItem item) {
    shell.mainWindow().mainContent()->select(item);
    return &shell.mainWindow();
}

// Requires the store to hold at least one group, because it edits the first one. The edited group
// is written back before `present`, so the overlay shows the new unlock policy. Returns the veil
// whose primary flag matches `primary`, or null if none does.
QWidget* shield(DesktopShell& shell, ManualClock& clock, bool primary) {
    auto& d = shell.delegate();
    auto group = d.store().groups().front();
    group.unlockPolicy = UnlockPolicy::waitToUnlock(30);
    d.store().replaceGroup(group.id, group);
    d.overlayController().present(group, d.store(), [](BlockRuleStore&) {});
    // Moves the manual clock 12 seconds past presentation, so the veil is captured partway into
    // its wait.
    clock.advance(std::chrono::seconds(12));
    for (ShieldVeil* veil : shell.shieldWindows().veils()) {
        if (veil->isPrimary() == primary)
            return veil;
    }
    return nullptr;
}

// The update window over the More page, its session moved to `stage` (or failed with `failure`).
QWidget* updateWindow(DesktopShell& shell, UpdateSession::Stage stage,
                      UpdateSession::Failure failure = UpdateSession::Failure::none) {
    // Switches to More first, so the dialog opens over that page.
    section(shell, SidebarItem::more);
    UpdateSession* session = shell.delegate().updaterController().session();
    auto* page = shell.mainWindow().findChild<MorePage*>();
    // Without a session or a More page there is nothing to show, so the scene yields null.
    if (session == nullptr || page == nullptr)
        return nullptr;
    // Opens the dialog before the session changes, so the dialog is already showing when the stage
    // moves.
    page->updatesButton()->click();
    // `stage` is used only when there is no failure. For example, `update-failed` passes `failed`
    // with `repository`, which takes the `fail` branch and ignores `stage`.
    if (failure == UpdateSession::Failure::none) {
        session->moveTo(stage, QStringLiteral("1.1.0"));
    } else {
        session->fail(failure,
                      QStringLiteral("E: Failed to fetch https://deb.example.org/dists/stable/InRelease"));
    }
    return shell.mainWindow().findChild<UpdateDialog*>();
}

// Used by several scenes that differ only in their accessibility and shell-extension flags.
QWidget* firefoxPrompt(DesktopShell& shell, ManualClock&) {
    shell.delegate().accessibilityFlow().requestPrompt("org.mozilla.firefox", "Firefox");
    return shell.mainWindow().sheets().accessibilitySheet();
}

} // namespace

std::vector<Scene> allScenes() {
    using std::chrono::seconds;
    // Rows fill Scene's fields by position: name, onboardingDone, systemPackage, setUp,
    // browsersDenied, browsersUnseen, accessibilityOn, shellExtension, allExtensionsOff. So
    // `sheet-shell-extension-all-off` sets accessibilityOn, a disabled extension, and
    // allExtensionsOff to true.
    std::vector<Scene> scenes{
        {"onboarding", false, false, [](DesktopShell& s, ManualClock&) { return &s.mainWindow(); }},
        {"main-rules", true, false,
         [](DesktopShell& s, ManualClock&) { return section(s, SidebarItem::rules); }},
        {"main-display", true, false,
         [](DesktopShell& s, ManualClock&) { return section(s, SidebarItem::display); }},
        {"main-more", true, false,
         [](DesktopShell& s, ManualClock&) { return section(s, SidebarItem::more); }},
        {"sheet-quit-counting", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             // Advances three seconds to capture the quit countdown midway.
             s.delegate().beginQuit(QuitSource::settings);
             clock.advance(seconds(3));
             return s.mainWindow().sheets().quitSheet();
         }},
        {"sheet-quit-ready", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             s.delegate().requestQuit();
             // Ten seconds lets the countdown finish, giving the ready state.
             clock.advance(seconds(10));
             return s.mainWindow().sheets().quitSheet();
         }},
        {"sheet-quit-during-onboarding", false, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // Onboarding is not done in this scene, and the clock is not moved.
             s.delegate().requestQuit();
             return s.mainWindow().sheets().quitSheet();
         }},
        {"sheet-erase-warning", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // Stops at the first step, so the sheet shows its warning.
             s.delegate().beginEraseAllData();
             return s.mainWindow().sheets().eraseSheet();
         }},
        {"sheet-erase-counting", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             s.delegate().beginEraseAllData();
             // Moves past the warning into the countdown; six seconds catches it midway.
             s.delegate().eraseAllDataFlow().continueToCountdown();
             clock.advance(seconds(6));
             return s.mainWindow().sheets().eraseSheet();
         }},
        {"sheet-erase-ready", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             s.delegate().beginEraseAllData();
             s.delegate().eraseAllDataFlow().continueToCountdown();
             clock.advance(seconds(10));
             return s.mainWindow().sheets().eraseSheet();
         }},
        {"sheet-uninstall", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             s.delegate().beginUninstall();
             return s.mainWindow().sheets().uninstallSheet();
         }},
        {"sheet-uninstall-package", true, true,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // Identical to `sheet-uninstall`, except that `systemPackage` is set, so the
             // installation port carries a package reason.
             s.delegate().beginUninstall();
             return s.mainWindow().sheets().uninstallSheet();
         }},
        {"sheet-accessibility-firefox", true, false, firefoxPrompt},
        {"sheet-accessibility-chromium", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // Uses Chrome's identifier under the display name "Chromium".
             s.delegate().accessibilityFlow().requestPrompt("com.google.Chrome", "Chromium");
             return s.mainWindow().sheets().accessibilitySheet();
         }},
        {"sheet-accessibility-gnome", true, false, firefoxPrompt, false, false, false,
         ShellExtensionPort::State::disabled},
        {"sheet-shell-extension-disabled", true, false, firefoxPrompt, false, false, true,
         ShellExtensionPort::State::disabled},
        {"sheet-shell-extension-all-off", true, false, firefoxPrompt, false, false, true,
         ShellExtensionPort::State::disabled, true},
        {"sheet-shell-extension-log-out", true, false, firefoxPrompt, false, false, true,
         ShellExtensionPort::State::needsLogOut},
        {"sheet-shell-extension-not-installed", true, false, firefoxPrompt, false, false, true,
         ShellExtensionPort::State::notInstalled},
        {"sheet-shell-extension-failed", true, false, firefoxPrompt, false, false, true,
         ShellExtensionPort::State::failed},
        {"update-available", true, false,
         [](DesktopShell& s, ManualClock&) { return updateWindow(s, UpdateSession::Stage::available); }},
        {"update-failed", true, false,
         [](DesktopShell& s, ManualClock&) {
             return updateWindow(s, UpdateSession::Stage::failed, UpdateSession::Failure::repository);
         }},
        {"shield-primary", true, false,
         [](DesktopShell& s, ManualClock& clock) { return shield(s, clock, true); }},
        {"shield-keyboard-not-held", true, false,
         [](DesktopShell& s, ManualClock& clock) {
             // Set before the shield is presented, so the veils are raised in the not-held state.
             s.setShieldKeyboardNotHeld(true);
             return shield(s, clock, true);
         }},
    };
    // Each scene is moved in, leaving the temporary list's entries empty.
    for (auto& scene : screenScenes())
        scenes.push_back(std::move(scene));
    return scenes;
}

} // namespace kivo
