/*
 * Puts the shield's veils on GNOME Shell through a D-Bus extension and hands them to `fallback`
 * whenever the extension is absent, not ready or failing. A service watcher and a one-off
 * NameHasOwner query decide presence. Presence triggers a GetAll, and PropertiesChanged signals
 * then keep the monitors, the keyboard hold and the focused window current. showVeil and
 * closeVeils only record what is wanted and queue a single flush for the next event-loop turn,
 * which sends Show or Hide. While shown, a one-second heartbeat and the controller's countdown
 * changes send SetCountdown. After a lock, whenKeyboardFree waits a grace period, then polls the
 * screen saver until the session is unlocked and the extension is back.
 */
#include "ui/shield/GnomeShellShieldWindowSystem.h"

#include "app/shield/CountdownAnnouncement.h"
#include "app/shield/ShieldOverlayController.h"
#include "core/Log.h"
#include "platform/linux/wayland/ShellExtensionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <algorithm>

namespace kivo {

namespace {
using namespace ShellExtensionBus;
// Every call to the shell is answered within this, or the extension counts as gone.
constexpr int kCallTimeoutMs = 3000;
// After a lock, how often the screen saver is asked whether it is still up.
constexpr int kFreePollMs = 250;
// Once the lock screen is gone, how long the extension may take to come back before the veils go to the
// fallback: the shell enables it again a moment after the unlock.
constexpr std::chrono::seconds kExtensionReturn{5};

// The shell's modifier bits as the extension reports them.
constexpr quint32 kShift = 1u << 0, kControl = 1u << 2, kAlt = 1u << 3, kMod4 = 1u << 6, kSuper = 1u << 26;
} // namespace

GnomeShellShieldWindowSystem::GnomeShellShieldWindowSystem(
    QDBusConnection bus, ShieldWindowSystem& fallback, std::function<QString(const LocalizedString&)> text,
    QObject* parent)
    : QObject(parent), bus_(std::move(bus)), fallback_(fallback), text_(std::move(text)) {
    // Lets the `texts` map that flush passes to Show be marshalled as a D-Bus dictionary of
    // strings.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    // The watcher reports only changes of owner; an empty new owner means the extension left the
    // bus.
    watcher_ = new QDBusServiceWatcher(QString::fromLatin1(kService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { setPresent(!owner.isEmpty()); });
    const QString service = QString::fromLatin1(kService), path = QString::fromLatin1(kPath),
                  interface = QString::fromLatin1(kInterface);
    // Property changes arrive on the standard properties interface; onPropertiesChanged keeps only
    // those of the extension's own interface.
    bus_.connect(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("PropertiesChanged"), this,
                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    bus_.connect(service, path, interface, QStringLiteral("EscapePressed"), this, SLOT(onEscapePressed()));
    bus_.connect(service, path, interface, QStringLiteral("CancelClicked"), this, SLOT(onCancelClicked()));
    bus_.connect(service, path, interface, QStringLiteral("KeyPressed"), this,
                 SLOT(onKeyPressed(uint, uint)));
    // The countdown is re-sent every second even when it has not changed; the extension lets go if
    // it stops hearing it.
    heartbeat_.setInterval(1000);
    connect(&heartbeat_, &QTimer::timeout, this, &GnomeShellShieldWindowSystem::sendCountdown);
    // After the one-shot grace period, the screen saver is polled every kFreePollMs, and asked
    // once at once rather than a full interval later.
    grace_.setSingleShot(true);
    connect(&grace_, &QTimer::timeout, this, [this] {
        freePoll_.start(kFreePollMs);
        checkFree();
    });
    connect(&freePoll_, &QTimer::timeout, this, &GnomeShellShieldWindowSystem::checkFree);

    // The service watcher reports only later changes, so an extension already on the bus is found
    // with an asynchronous NameHasOwner; an error or a false answer leaves it absent until the
    // watcher says otherwise.
    auto* owner = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"))
                           << service,
                       kCallTimeoutMs),
        this);
    connect(owner, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<bool> reply = *w;
        if (!reply.isError() && reply.value())
            setPresent(true);
    });
}

GnomeShellShieldWindowSystem::~GnomeShellShieldWindowSystem() {
    // The extension also lets go once this connection leaves the bus.
    if (shownThere_)
        bus_.send(QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                 QString::fromLatin1(kInterface), QStringLiteral("Hide")));
}

// Lowercase ASCII keysyms map onto Qt's letter keys, so 'l' gives Key_A + 11, which is Key_L.
// Other printable ASCII except space is taken as its own Qt key code.
std::optional<QKeyCombination> GnomeShellShieldWindowSystem::keyCombination(quint32 keysym,
                                                                            quint32 modifiers) {
    int key = 0;
    if (keysym >= 'a' && keysym <= 'z')
        key = Qt::Key_A + static_cast<int>(keysym - 'a');
    else if (keysym > 0x20 && keysym < 0x7f)
        key = static_cast<int>(keysym);
    else if (keysym >= 0xffbe && keysym <= 0xffd5) // F1 to F24
        key = Qt::Key_F1 + static_cast<int>(keysym - 0xffbe);
    else if (keysym == 0x1008ff2d) // XF86ScreenSaver
        key = Qt::Key_ScreenSaver;
    // Any other keysym cannot be a lock shortcut here, so it yields none.
    if (key == 0)
        return std::nullopt;
    Qt::KeyboardModifiers qt;
    if (modifiers & kShift)
        qt |= Qt::ShiftModifier;
    if (modifiers & kControl)
        qt |= Qt::ControlModifier;
    if (modifiers & kAlt)
        qt |= Qt::AltModifier;
    // Both the Super and the Mod4 bit become Meta: modifiers kControl | kMod4 with keysym 'l' give
    // Ctrl+Meta+L.
    if (modifiers & (kSuper | kMod4))
        qt |= Qt::MetaModifier;
    return QKeyCombination(qt, static_cast<Qt::Key>(key));
}

// Repeated reports of the same presence do nothing. On arrival only the properties are requested,
// so extensionReady stays false until the monitors come back asynchronously.
void GnomeShellShieldWindowSystem::setPresent(bool present) {
    if (present == present_)
        return;
    present_ = present;
    qCInfo(lcLifecycle, "Shield: Kivo's GNOME Shell extension is %s", present ? "on the bus" : "gone");
    if (present) {
        readProperties();
        return;
    }
    // Taken before clearing, so the screens are re-announced only if the veils had actually been
    // on the extension.
    const bool wasReady = !monitors_.empty();
    monitors_.clear();
    holdsKeyboard_ = false;
    shownThere_ = false;
    focused_ = {};
    emit extensionChanged();
    // The veils move over to the fallback (unless a locker is up: then they are rebuilt after it).
    if (wasReady && mode_ == Mode::extension && wanted_)
        screensChanged();
}

// Asks for every property of the extension's interface at once; the reply goes through the same
// path as a change signal.
void GnomeShellShieldWindowSystem::readProperties() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get << QString::fromLatin1(kInterface);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(get, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError()) {
            qCWarning(lcLifecycle, "Shield: the GNOME Shell extension did not answer: %s",
                      qPrintable(reply.error().message()));
            return;
        }
        // The extension may have left while the reply was on its way; its late answer is then
        // ignored.
        if (present_)
            takeProperties(reply.value());
    });
}

void GnomeShellShieldWindowSystem::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                       const QStringList&) {
    if (interface == QLatin1String(kInterface) && present_)
        takeProperties(changed);
}

// Takes full or partial maps alike, since a change signal carries only the properties that
// changed; any property absent from the map keeps its old value.
void GnomeShellShieldWindowSystem::takeProperties(const QVariantMap& properties) {
    const bool wasReady = extensionReady();
    bool monitorsChanged = false;
    if (properties.contains(QStringLiteral("Monitors"))) {
        std::vector<ShieldScreen> monitors;
        const QDBusArgument list = properties.value(QStringLiteral("Monitors")).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString name;
            int x = 0, y = 0, width = 0, height = 0;
            double scale = 1;
            list.beginStructure();
            // Each monitor is a structure of name, position, size and scale. The scale is read
            // only to move past it, and a monitor with no area is dropped, so an all-empty list
            // makes the extension not ready.
            list >> name >> x >> y >> width >> height >> scale;
            list.endStructure();
            if (width > 0 && height > 0)
                monitors.push_back({name.toStdString(), QRect(x, y, width, height)});
        }
        list.endArray();
        // The whole list is compared, so a single moved or renamed monitor counts as a change.
        monitorsChanged = monitors != monitors_;
        monitors_ = std::move(monitors);
    }
    if (properties.contains(QStringLiteral("HoldsKeyboard")))
        holdsKeyboard_ = properties.value(QStringLiteral("HoldsKeyboard")).toBool();
    if (properties.contains(QStringLiteral("FocusedWindow"))) {
        const QDBusArgument window = properties.value(QStringLiteral("FocusedWindow")).value<QDBusArgument>();
        FocusedWindow focused;
        window.beginStructure();
        // The focused window is a structure of process id, application id and title, read in that
        // order.
        window >> focused.pid >> focused.appId >> focused.title;
        window.endStructure();
        focused_ = focused;
    }
    emit extensionChanged();
    // Veils over the monitors as they are now; veils of the fallback move over to the extension once it is
    // ready.
    if (monitorsChanged && (wasReady || mode_ == Mode::fallback || !monitors_.empty()))
        screensChanged();
}

std::vector<ShieldScreen> GnomeShellShieldWindowSystem::screens() const {
    // Until the extension is ready, the fallback's screens are the ones the shield is laid out on.
    return extensionReady() ? monitors_ : fallback_.screens();
}

std::optional<ShieldScreen> GnomeShellShieldWindowSystem::mainScreen() const {
    if (!extensionReady())
        return fallback_.mainScreen();
    // The extension lists the shell's primary monitor first.
    return monitors_.front();
}

// Called once per screen. The mode is chosen afresh on each call from the extension's readiness,
// so a shield that starts before the extension is ready stays on the fallback for that showing.
void GnomeShellShieldWindowSystem::showVeil(const ShieldScreen& screen, bool isPrimary,
                                            ShieldOverlayController& controller,
                                            std::function<void()> onEscape) {
    if (!extensionReady()) {
        mode_ = Mode::fallback;
        fallback_.showVeil(screen, isPrimary, controller, std::move(onEscape));
        return;
    }
    // The extension puts a veil on every monitor itself: one request for all of them.
    mode_ = Mode::extension;
    // Only one controller's countdown is followed: a new controller replaces the old connection
    // rather than adding a second one.
    if (controller_ != &controller) {
        if (controller_)
            disconnect(controller_, nullptr, this, nullptr);
        controller_ = &controller;
        connect(&controller, &ShieldOverlayController::countdownStateChanged, this,
                &GnomeShellShieldWindowSystem::sendCountdown);
    }
    // The primary screen's escape handler wins; otherwise the first one given is kept.
    if (isPrimary || !onEscape_)
        onEscape_ = std::move(onEscape);
    // Texts and lock shortcuts are read once per showing, at the first call since the last close,
    // and sent once by flush.
    if (!wanted_) {
        texts_ = ShieldVeil::catalogTexts(text_, false);
        lockShortcuts_ = readLockShortcuts_ ? readLockShortcuts_() : std::vector<QKeyCombination>{};
    }
    wanted_ = true;
    // The zero-delay flush collapses every showVeil and closeVeils call of this turn into one Show
    // or Hide.
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, this, &GnomeShellShieldWindowSystem::flush);
    }
}

// The fallback is closed and any wait for a free keyboard is cancelled in every mode, even when
// the extension holds the veils.
void GnomeShellShieldWindowSystem::closeVeils() {
    fallback_.closeVeils();
    onFree_ = nullptr;
    grace_.stop();
    freePoll_.stop();
    if (mode_ != Mode::extension)
        return;
    // Taken down on the next turn, unless new veils are asked for on this one: the shell's veils are then
    // kept, so that the keyboard never falls back to a window between the two.
    wanted_ = false;
    onEscape_ = nullptr;
    if (!flushQueued_) {
        flushQueued_ = true;
        QTimer::singleShot(0, this, &GnomeShellShieldWindowSystem::flush);
    }
}

void GnomeShellShieldWindowSystem::flush() {
    flushQueued_ = false;
    if (wanted_ && mode_ == Mode::extension) {
        // Still wanted, but the extension lost its monitors before this turn: nothing is sent and
        // nothing already shown is hidden.
        if (!extensionReady())
            return;
        const auto& group = controller_ ? controller_->targetGroup() : std::nullopt;
        const QString waiting =
            group && texts_.waiting ? texts_.waiting(QString::fromStdString(group->name)) : QString();
        QMap<QString, QString> texts;
        texts.insert(QStringLiteral("name"), texts_.name);
        texts.insert(QStringLiteral("cancel"), texts_.cancel);
        // The waiting text and the hint are joined with a space; trimming drops the stray space
        // when there is no target group.
        texts.insert(QStringLiteral("description"), QStringList{waiting, texts_.hint}.join(' ').trimmed());
        texts.insert(QStringLiteral("notice"), texts_.notice);
        call("Show", {QVariant::fromValue(texts)});
        // A shield set aside for a locker is brought back in by showing again.
        if (aside_)
            call("StandAside", {false});
        aside_ = false;
        shownThere_ = true;
        // Resetting the last announced second lets the new showing announce again from the start.
        announced_ = -1;
        sendCountdown();
        heartbeat_.start();
        return;
    }
    heartbeat_.stop();
    aside_ = false;
    // Hide is sent only if Show was, so closing twice or closing an unshown shield sends nothing.
    if (shownThere_) {
        shownThere_ = false;
        call("Hide", {});
    }
}

void GnomeShellShieldWindowSystem::sendCountdown() {
    if (!shownThere_ || aside_ || !controller_)
        return;
    const auto& state = controller_->countdownState();
    // With no countdown, a remaining time of -1 and an empty text tell the extension to clear it.
    if (!state) {
        call("SetCountdown", {qint64(-1), 0.0, QString(), false});
        return;
    }
    const QString spoken =
        texts_.remainingSeconds ? texts_.remainingSeconds(state->remainingSeconds) : QString();
    // The first second is read with the veil as it appears; after that at the pace the announcements set.
    const bool announce = CountdownAnnouncement::isAnnounced(state->remainingSeconds) &&
                          announced_ != state->remainingSeconds &&
                          state->remainingSeconds != state->totalSeconds;
    // Remembering the announced second keeps a heartbeat and a state change in the same second
    // from announcing it twice: with 60 in total, 60 is never announced, and 30, if
    // CountdownAnnouncement picks it, is announced only once.
    if (announce)
        announced_ = state->remainingSeconds;
    call("SetCountdown", {qint64(state->remainingSeconds), state->progress(), spoken, announce});
}

// Every call is asynchronous with the same timeout, and any error or timeout ends in failed, which
// hands the veils to the fallback.
void GnomeShellShieldWindowSystem::call(const char* method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                       QString::fromLatin1(kInterface), QLatin1String(method));
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(message, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name = QByteArray(method)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (w->isError())
                    failed(name + ": " + w->error().message());
            });
}

void GnomeShellShieldWindowSystem::failed(const QString& why) {
    qCWarning(lcLifecycle, "Shield: the GNOME Shell extension failed (%s); its veils go to the fallback",
              qPrintable(why));
    // Counted as gone until its owner changes: a shell that does not answer cannot hold anything.
    setPresent(false);
}

// Set aside, the shield stops the countdown and ignores escape, cancel and keys until flush shows
// it again.
void GnomeShellShieldWindowSystem::yieldToLocker() {
    if (mode_ != Mode::extension) {
        fallback_.yieldToLocker();
        return;
    }
    aside_ = true;
    heartbeat_.stop();
    if (shownThere_)
        call("StandAside", {true});
    qCInfo(lcLifecycle, "Shield stands under the session's lock");
}

// Replaces any earlier wait. A null onFree only cancels, and the unlock clock restarts from zero.
void GnomeShellShieldWindowSystem::whenKeyboardFree(std::chrono::milliseconds grace,
                                                    std::function<void()> onFree) {
    if (mode_ != Mode::extension) {
        fallback_.whenKeyboardFree(grace, std::move(onFree));
        return;
    }
    onFree_ = std::move(onFree);
    grace_.stop();
    freePoll_.stop();
    unlockedSince_.invalidate();
    if (onFree_)
        grace_.start(grace);
}

void GnomeShellShieldWindowSystem::checkFree() {
    // closeVeils or a new wait cleared the callback, so polling ends.
    if (!onFree_) {
        freePoll_.stop();
        return;
    }
    // The shell's lock screen is its screen saver, on the bus under the shell's own name; while it is up the
    // shell has switched the extension off. Where it does not answer, the extension's return tells.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell.ScreenShield"),
                                                      QStringLiteral("/org/gnome/ScreenSaver"),
                                                      QStringLiteral("org.gnome.ScreenSaver"),
                                                      QStringLiteral("GetActive")),
                       kCallTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<bool> reply = *w;
        // If the screen saver does not answer, the session counts as locked for as long as the
        // extension is not ready.
        const bool locked = reply.isError() ? !extensionReady() : reply.value();
        if (locked) {
            unlockedSince_.invalidate();
            return;
        }
        if (!unlockedSince_.isValid())
            unlockedSince_.start();
        // The callback runs once the extension is back, or kExtensionReturn after the first
        // unlocked answer if it never returns. An unlock at t with the extension back at t+1.2 s
        // frees at the next poll after that.
        if (!onFree_ || (!extensionReady() &&
                         !unlockedSince_.hasExpired(std::chrono::milliseconds(kExtensionReturn).count())))
            return;
        freePoll_.stop();
        unlockedSince_.invalidate();
        // The callback is taken out and cleared before it runs, so it may register a new wait
        // without losing it.
        auto onFree = std::move(onFree_);
        onFree_ = nullptr;
        onFree();
    });
}

std::optional<bool> GnomeShellShieldWindowSystem::heldByOther() {
    if (mode_ == Mode::fallback)
        return fallback_.heldByOther();
    // Neither the extension nor an unchosen mode can tell whether another client holds the
    // keyboard.
    return std::nullopt;
}

void GnomeShellShieldWindowSystem::setLockShortcutHandler(std::function<void()> handler) {
    // Kept here for keys the extension reports, and given to the fallback for its own windows.
    lockShortcut_ = handler;
    fallback_.setLockShortcutHandler(std::move(handler));
}

void GnomeShellShieldWindowSystem::setScreensChangedHandler(std::function<void()> handler) {
    screensChanged_ = std::move(handler);
    if (!screensChanged_) {
        fallback_.setScreensChangedHandler(nullptr);
        return;
    }
    // The fallback's screen changes matter only while its screens are the ones in use.
    fallback_.setScreensChangedHandler([this] {
        if (!extensionReady())
            screensChanged();
    });
}

void GnomeShellShieldWindowSystem::screensChanged() {
    // The handler is copied first, so it may replace itself while it runs.
    if (auto handler = screensChanged_)
        handler();
}

void GnomeShellShieldWindowSystem::onEscapePressed() {
    if (mode_ != Mode::extension || !wanted_ || aside_)
        return;
    // Escape takes the veils down: run a copy.
    if (auto escape = onEscape_)
        escape();
}

void GnomeShellShieldWindowSystem::onCancelClicked() {
    if (mode_ == Mode::extension && wanted_ && !aside_ && controller_)
        controller_->dismiss(false);
}

void GnomeShellShieldWindowSystem::onKeyPressed(uint keysym, uint modifiers) {
    if (mode_ != Mode::extension || !wanted_ || aside_ || !lockShortcut_)
        return;
    const auto key = keyCombination(keysym, modifiers);
    // Typed keys are matched against the shortcuts read when the veils were shown.
    if (key && std::find(lockShortcuts_.begin(), lockShortcuts_.end(), *key) != lockShortcuts_.end()) {
        qCInfo(lcLifecycle, "Shield: the desktop's lock shortcut was typed");
        auto handler = lockShortcut_;
        handler();
    }
}

std::optional<std::chrono::milliseconds> GnomeShellShieldWindowSystem::idleTime() {
    // Answered from the last reply: the question comes often and must not wait on the shell.
    if (!idleAsked_) {
        // At most one request is in flight; until the first reply, and after an error, there is no
        // idle time to give.
        idleAsked_ = true;
        auto* watcher = new QDBusPendingCallWatcher(
            bus_.asyncCall(QDBusMessage::createMethodCall(
                               QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                               QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                               QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime")),
                           kCallTimeoutMs),
            this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            idleAsked_ = false;
            const QDBusPendingReply<qulonglong> reply = *w;
            if (reply.isError())
                idle_.reset();
            else
                idle_ = std::chrono::milliseconds(reply.value());
        });
    }
    return idle_;
}

} // namespace kivo
