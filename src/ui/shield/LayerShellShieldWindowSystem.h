#pragma once

#include "app/language/LocalizedString.h"
#include "app/shield/ShieldWindowSystem.h"
#include "app/shield/UserIdleSource.h"
#include "ui/shield/LayerShellVeils.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace kivo {

class ShieldVeil;

// The shield in a Wayland session whose compositor has the layer shell (wlroots, KWin): a veil in the
// overlay layer on every output, above every window and panel, holding the keyboard, following outputs
// added and removed. Each veil is today's veil widget, laid out off screen and drawn into the layer
// surface, so it looks and reads as on X11; Escape on the keyboard and a click on the cancel button come
// back from the compositor. For a screen locker the veils stop asking for the keyboard and stay below its
// surfaces, which cover every output; the pointer coming back to a veil tells that the locker is gone.
class LayerShellShieldWindowSystem : public QObject, public ShieldWindowSystem, public UserIdleSource {
    Q_OBJECT
public:
    LayerShellShieldWindowSystem(std::unique_ptr<LayerShellVeils> connection,
                                 std::function<QString(const LocalizedString&)> text,
                                 QObject* parent = nullptr);
    ~LayerShellShieldWindowSystem() override;

    std::vector<ShieldScreen> screens() const override;
    std::optional<ShieldScreen> mainScreen() const override;
    void showVeil(const ShieldScreen& screen, bool isPrimary, ShieldOverlayController& controller,
                  std::function<void()> onEscape) override;
    void closeVeils() override;
    void yieldToLocker() override;
    void whenKeyboardFree(std::chrono::milliseconds grace, std::function<void()> onFree) override;
    // No client can tell who else holds the keyboard on Wayland.
    std::optional<bool> heldByOther() override { return std::nullopt; }
    // The compositor sees its own key bindings (a lock shortcut among them) before the veils' keyboard
    // focus does, so there is nothing for the veils to pass on.
    void setLockShortcutHandler(std::function<void()>) override {}
    PresentationOptions presentationOptions() const override { return options_; }
    void setPresentationOptions(PresentationOptions options) override { options_ = options; }
    void setScreensChangedHandler(std::function<void()> handler) override;

    // The user's idle time as the compositor tells it, from `after` on: a locker started after the idle time
    // tells no one, and the veils must stand aside before it comes.
    void watchIdle(std::chrono::milliseconds after) { connection_->watchIdle(after); }
    std::optional<std::chrono::milliseconds> idleTime() override { return connection_->idleTime(); }

    LayerShellVeils& connection() { return *connection_; }
    // Veils shown from now on say that this desktop keeps them from holding the keyboard.
    void setKeyboardNotHeld(bool notHeld) { keyboardNotHeld_ = notHeld; }
    // Told true while veils are up and ask for the keyboard, false once they close or stand aside: where the
    // compositor hands the keyboard to any window it activates (KWin), something must give it back.
    void setKeyboardKeeper(std::function<void(bool)> keeper) { keeper_ = std::move(keeper); }
    std::vector<ShieldVeil*> veils() const;

private:
    struct Shown {
        int id = 0;
        QPointer<ShieldVeil> veil;
        std::function<void()> onEscape;
        qint64 drawnSeconds = -1;
        double drawnProgress = -1;
    };
    void escape();
    void click(int id, QPointF position);
    void refresh();
    void retireOld();
    void pointerChanged();
    void runOnFree();
    void graceOver();
    void keep(bool held);

    std::unique_ptr<LayerShellVeils> connection_;
    std::function<QString(const LocalizedString&)> text_;
    std::vector<Shown> shown_;
    // Veils taken down while new ones are put up: they go once the new ones show, so that the keyboard
    // never falls back to a window between the two.
    std::vector<Shown> retiring_;
    QTimer retireDeadline_;
    QTimer frames_;
    PresentationOptions options_;
    std::function<void()> screensChanged_;
    std::function<void()> onFree_;
    std::function<void(bool)> keeper_;
    QTimer grace_;
    bool yielding_ = false;
    bool keyboardNotHeld_ = false;
};

} // namespace kivo
