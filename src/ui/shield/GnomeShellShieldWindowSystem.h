#pragma once

#include "app/language/LocalizedString.h"
#include "app/shield/ShieldWindowSystem.h"
#include "app/shield/UserIdleSource.h"
#include "ui/shield/ShieldVeil.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QDBusMessage;
class QDBusServiceWatcher;

namespace kivo {

// The shield in a GNOME Shell session on Wayland, where no client can put a window above the top bar or
// keep the keyboard: Kivo's shell extension draws the veils as a modal layer of the shell on every monitor
// and holds the keyboard, talking over the session bus. Until the extension is on the bus (not installed,
// not enabled, the session not restarted since) the veils are `fallback`'s, which say that they cannot hold
// the keyboard here; the veils move over to whichever is there when it comes or goes.
//
// The extension is told the texts once and the countdown every second; a call that fails, or the
// extension leaving, puts the veils back on `fallback`. It lets go by itself should Kivo leave the bus or
// stop telling it the countdown, so that a frozen Kivo never keeps the user out of the desktop.
class GnomeShellShieldWindowSystem : public QObject, public ShieldWindowSystem, public UserIdleSource {
    Q_OBJECT
public:
    GnomeShellShieldWindowSystem(QDBusConnection bus, ShieldWindowSystem& fallback,
                                 std::function<QString(const LocalizedString&)> text,
                                 QObject* parent = nullptr);
    ~GnomeShellShieldWindowSystem() override;

    // True while the extension is on the bus and has answered with its monitors.
    bool extensionReady() const { return present_ && !monitors_.empty(); }
    // The extension's word: its veils are up and hold the keyboard.
    bool holdsKeyboard() const { return holdsKeyboard_; }
    // The window with the keyboard focus, as the extension tells it.
    struct FocusedWindow {
        quint32 pid = 0;
        QString appId;
        QString title;
    };
    const FocusedWindow& focusedWindow() const { return focused_; }
    // Where the desktop's lock shortcut is read from when the veils show.
    void setLockShortcuts(std::function<std::vector<QKeyCombination>()> read) {
        readLockShortcuts_ = std::move(read);
    }
    // A key the extension reports (an X keysym and the shell's modifier bits) as Qt names it; none for a key
    // no lock shortcut can be.
    static std::optional<QKeyCombination> keyCombination(quint32 keysym, quint32 modifiers);

    std::vector<ShieldScreen> screens() const override;
    std::optional<ShieldScreen> mainScreen() const override;
    void showVeil(const ShieldScreen& screen, bool isPrimary, ShieldOverlayController& controller,
                  std::function<void()> onEscape) override;
    void closeVeils() override;
    void yieldToLocker() override;
    void whenKeyboardFree(std::chrono::milliseconds grace, std::function<void()> onFree) override;
    std::optional<bool> heldByOther() override;
    void setLockShortcutHandler(std::function<void()> handler) override;
    PresentationOptions presentationOptions() const override { return options_; }
    void setPresentationOptions(PresentationOptions options) override { options_ = options; }
    void setScreensChangedHandler(std::function<void()> handler) override;
    // The idle time mutter tells, as of its last answer; asked again on every call.
    std::optional<std::chrono::milliseconds> idleTime() override;

signals:
    void extensionChanged();

private slots:
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&);
    void onEscapePressed();
    void onCancelClicked();
    void onKeyPressed(uint keysym, uint modifiers);

private:
    enum class Mode { none, extension, fallback };
    void setPresent(bool present);
    void readProperties();
    void takeProperties(const QVariantMap& properties);
    void flush();
    void sendCountdown();
    void call(const char* method, const QVariantList& arguments);
    void failed(const QString& why);
    void checkFree();
    void screensChanged();

    QDBusConnection bus_;
    ShieldWindowSystem& fallback_;
    std::function<QString(const LocalizedString&)> text_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool present_ = false;
    std::vector<ShieldScreen> monitors_;
    bool holdsKeyboard_ = false;
    FocusedWindow focused_;

    Mode mode_ = Mode::none;
    // Veils asked for on the extension, since the last close.
    bool wanted_ = false;
    // What the extension was last told: shown, and aside.
    bool shownThere_ = false;
    bool aside_ = false;
    bool flushQueued_ = false;
    QPointer<ShieldOverlayController> controller_;
    std::function<void()> onEscape_;
    ShieldVeil::Texts texts_;
    qint64 announced_ = -1;
    QTimer heartbeat_;

    std::function<void()> onFree_;
    QTimer grace_;
    QTimer freePoll_;
    QElapsedTimer unlockedSince_;

    std::function<void()> lockShortcut_;
    std::function<std::vector<QKeyCombination>()> readLockShortcuts_;
    std::vector<QKeyCombination> lockShortcuts_;
    std::function<void()> screensChanged_;
    PresentationOptions options_;
    std::optional<std::chrono::milliseconds> idle_;
    bool idleAsked_ = false;
};

} // namespace kivo
