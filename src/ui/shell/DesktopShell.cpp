#include "ui/shell/DesktopShell.h"

#include "app/language/LanguageController.h"
#include "app/language/LocalizedStrings.h"
#include "app/shell/ActivationPolicyCoordinator.h"
#include "ui/UiContext.h"
#include "ui/components/ButtonPaddingStyle.h"
#include "ui/components/SpokenWidgets.h"
#include "ui/sheets/SheetPresenter.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/QtTranslations.h"
#include "ui/shell/TrayItem.h"
#include "ui/shield/GnomeShellShieldWindowSystem.h"
#include "ui/shield/LayerShellShieldWindowSystem.h"
#include "ui/shield/QtShieldWindowSystem.h"

#include <QCoreApplication>
#include <QTimer>

namespace kivo {

// Answers which windows are up from the main window, and hands the policy to the platform's back end.
class DesktopShell::WindowPolicy : public ActivationPolicyPort {
public:
    explicit WindowPolicy(ActivationPolicyPort& backend) : backend_(backend) {}
    MainWindow* window = nullptr;
    bool hasVisibleMainWindow() const override {
        return window && window->isVisible() && !window->isMinimized();
    }
    void setActivationPolicy(ActivationPolicy policy) override { backend_.setActivationPolicy(policy); }

private:
    ActivationPolicyPort& backend_;
};

DesktopShell::DesktopShell(AppDelegate::BackEnds backEnds, ActivationPolicyPort& activationPolicy,
                           ShieldLayer shieldLayer, QObject* parent)
    : QObject(parent), tray_(std::make_unique<TrayItem>()),
      policy_(std::make_unique<WindowPolicy>(activationPolicy)) {
    ButtonPaddingStyle::install();
    SpokenWidgets::install();
    const auto shieldText = [this](const LocalizedString& text) {
        return localizer_.text(text, delegate_->languageController().current());
    };
    shieldWindows_ = std::make_unique<QtShieldWindowSystem>(shieldText);
    if (shieldLayer == ShieldLayer::waylandOverlay) {
        // Ten seconds for the compositor's first answer (KWin weighs its grants for every new connection);
        // without a layer shell, Qt's windows.
        if (auto veils = LayerShellVeils::connect(std::chrono::seconds(10)))
            overlayShield_ = std::make_unique<LayerShellShieldWindowSystem>(std::move(veils), shieldText);
    }
    if (shieldLayer == ShieldLayer::gnomeShell)
        gnomeShield_ = std::make_unique<GnomeShellShieldWindowSystem>(QDBusConnection::sessionBus(),
                                                                      *shieldWindows_, shieldText);
    ShieldWindowSystem& shield = overlayShield_ ? static_cast<ShieldWindowSystem&>(*overlayShield_)
                                 : gnomeShield_ ? static_cast<ShieldWindowSystem&>(*gnomeShield_)
                                                : *shieldWindows_;
    delegate_ = std::make_unique<AppDelegate>(
        AppDelegate::Ports{std::move(backEnds), localizer_, shield, *policy_, *tray_, *this});
    auto& d = *delegate_;
    // Before any window exists, and switched before the window rebuilds itself in the new language.
    qtTranslations_ = std::make_unique<QtTranslations>();
    qtTranslations_->use(d.languageController().current());
    connect(&d.languageController(), &LanguageController::currentChanged, this,
            [this](LanguagePreference language) { qtTranslations_->use(language); });
    context_ = std::make_unique<UiContext>(
        UiContext{d.store(), d.overlayController(), d.brightnessTriggerStore(), d.brightnessController(),
                  d.browserMonitor(), d.loginItemService(), d.languageController(), localizer_, d,
                  d.quitConfirmationFlow(), d.eraseAllDataFlow(), d.uninstallFlow(), d.accessibilityFlow()});
    window_ = std::make_unique<MainWindow>(
        *context_, [this] { requestTermination(TerminationReason::userInitiated); },
        [] { return !TrayItem::isAvailable(); });
    policy_->window = window_.get();
    connect(window_.get(), &MainWindow::visibilityChanged, this,
            [this] { delegate_->activationPolicyCoordinator().scheduleEvaluation(); });
}

DesktopShell::~DesktopShell() {
    // Windows go before the objects they show.
    policy_->window = nullptr;
    window_.reset();
    shieldWindows_->closeVeils();
    if (overlayShield_)
        overlayShield_->closeVeils();
    if (gnomeShield_)
        gnomeShield_->closeVeils();
}

void DesktopShell::setShieldKeyboardNotHeld(bool notHeld) {
    shieldWindows_->setKeyboardNotHeld(notHeld);
    if (overlayShield_)
        overlayShield_->setKeyboardNotHeld(notHeld);
}

void DesktopShell::launch(bool showWindow) {
    delegate_->applicationDidFinishLaunching();
    if (showWindow)
        delegate_->showMainWindow();
}

bool DesktopShell::requestTermination(TerminationReason reason) {
    if (terminating_)
        return true;
    if (!delegate_->applicationShouldTerminate(reason))
        return false;
    terminating_ = true;
    delegate_->saveUnsaved();
    emit terminating();
    // On a later turn: the request may come from inside a sheet's button or a menu. exit(), not quit():
    // quit() first asks every window to close, and the main window and the veils refuse.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return true;
}

void DesktopShell::showMainWindow() {
    if (window_->isMinimized()) {
        // Withdrawn and mapped anew: a window manager that keeps windows from stealing the focus (GNOME's)
        // leaves a minimised window minimised when its program asks for it long after the user's last input
        // there, but a window mapped anew is one it shows.
        window_->hide();
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
    } else
        window_->show();
    window_->raise();
    window_->activateWindow();
}

void DesktopShell::endSheetsAndHideWindows() {
    window_->sheets().endSheets();
    // Only the main window: the shield's veils stay up and keep the keyboard.
    window_->putAway();
}

void DesktopShell::terminate() {
    requestTermination(TerminationReason::userInitiated);
}

} // namespace kivo
