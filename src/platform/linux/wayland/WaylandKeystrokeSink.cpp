#include "platform/linux/wayland/WaylandKeystrokeSink.h"

#include "core/Log.h"
#include "platform/linux/GSettingsStrings.h"
#include "platform/linux/IBusInputMethod.h"
#include "platform/linux/LinuxAccessibilityTree.h"
#include "platform/linux/LinuxBrowserIdentity.h"
#include "platform/linux/LinuxBusBrowsers.h"
#include "platform/linux/LinuxKeystrokeSink.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/GnomeInputSources.h"
#include "platform/linux/wayland/MutterRemoteDesktop.h"

#include "wayland/fake-input-client-protocol.h"
#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <thread>

namespace kivo {
namespace {

// xkb numbers keys 8 above the kernel's codes, which the virtual keyboard takes.
constexpr std::uint32_t kXkbOffset = 8;

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::optional<std::string> bundleOfProcess(int processId) {
    const auto browser = LinuxBusBrowsers::browserOfProcess(QStringLiteral("/proc"), processId);
    return browser ? std::optional(browser->bundleId) : std::nullopt;
}

// The window's process where the compositor tells it; else its app id names the process's browser.
bool isWindowOf(const CompositorWindows::Toplevel& toplevel, int processId, const std::string& bundleId) {
    if (toplevel.processId) {
        return toplevel.processId == processId;
    }
    return LinuxBrowserIdentity::bundleIdForWindowClass(toplevel.appId, toplevel.appId) == bundleId;
}

// The modifiers that `keys` turn on when held, as the virtual keyboard's modifier state takes them.
xkb_mod_mask_t heldModifiers(xkb_keymap* keymap, const std::vector<xkb_keycode_t>& keys) {
    if (keys.empty()) {
        return 0;
    }
    xkb_state* state = xkb_state_new(keymap);
    if (!state) {
        return 0;
    }
    for (const auto key : keys) {
        xkb_state_update_key(state, key, XKB_KEY_DOWN);
    }
    const xkb_mod_mask_t mask = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
    xkb_state_unref(state);
    return mask;
}

} // namespace

WaylandKeystrokeSink::WaylandKeystrokeSink(LinuxKeystrokeSink& x11, std::string display)
    : x11_(x11), display_(std::move(display)) {}

WaylandKeystrokeSink::WaylandKeystrokeSink(LinuxKeystrokeSink& x11, LinuxAccessibilityTree& frames)
    : x11_(x11), frames_(&frames), remote_(std::make_unique<MutterRemoteDesktop>()) {}

WaylandKeystrokeSink::~WaylandKeystrokeSink() {
    if (keyboard_) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    }
    if (seatKeyboard_) {
        wl_keyboard_destroy(seatKeyboard_);
    }
    toplevels_.reset();
    remote_.reset();
    if (keymap_) {
        xkb_keymap_unref(keymap_);
    }
}

bool WaylandKeystrokeSink::connected() {
    if (toplevels_ && toplevels_->broken()) {
        keyboard_ = nullptr; // gone with their connection
        seatKeyboard_ = nullptr;
        fakeInputReady_ = false;
        toplevels_.reset();
    }
    if (!toplevels_) {
        toplevels_ = CompositorWindows::connect(display_);
        if (!toplevels_) {
            qCWarning(lcAutomation, "The Wayland compositor lists no windows: native browsers get no keys");
        }
    }
    return toplevels_ != nullptr;
}

bool WaylandKeystrokeSink::useKeymap(xkb_keymap* keymap) {
    if (!keymap) {
        return false;
    }
    if (keymap_) {
        xkb_keymap_unref(keymap_);
    }
    keymap_ = keymap;
    layout_.reset();
    return true;
}

std::optional<std::uint32_t> WaylandKeystrokeSink::activeGroup() {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts(keymap_);
    if (keyboard_ || remote_ || layouts <= 1) {
        return 0;
    }
    // Only the client with the keyboard focus hears the seat's group, and Kivo types while the browser has
    // it: KWin says which layout is active (its object is there while it has more than one).
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.keyboard"), QStringLiteral("/Layouts"),
        QStringLiteral("org.kde.KeyboardLayouts"), QStringLiteral("getLayout"));
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, static_cast<int>(kAnswerDeadline.count()));
    bool ok = false;
    const uint group =
        reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt(&ok) : 0;
    if (!ok || group >= layouts) {
        qCWarning(lcAutomation,
                  "KWin did not say which keyboard layout is active: native browsers get no keys");
        return std::nullopt;
    }
    return group;
}

bool WaylandKeystrokeSink::kwinInputMethodOn() {
    // KWin's virtual keyboard object says whether an input method is set up and switched on; a KWin that
    // does not answer in time is taken to have one. Asked once a redirect.
    if (kwinInputMethod_) {
        return *kwinInputMethod_;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/VirtualKeyboard"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QStringLiteral("org.kde.kwin.VirtualKeyboard");
    const QDBusMessage reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, static_cast<int>(kAnswerDeadline.count()));
    const QVariantMap properties = reply.type() == QDBusMessage::ReplyMessage
                                       ? qdbus_cast<QVariantMap>(reply.arguments().value(0))
                                       : QVariantMap();
    kwinInputMethod_ = properties.value(QStringLiteral("available"), true).toBool() &&
                       properties.value(QStringLiteral("enabled"), true).toBool();
    return *kwinInputMethod_;
}

const LayoutKeys* WaylandKeystrokeSink::layout(std::uint32_t group) {
    if (!keymap_) {
        return nullptr;
    }
    if (!layout_ || layout_->group() != group) {
        layout_.emplace(keymap_, group);
    }
    return &*layout_;
}

bool WaylandKeystrokeSink::compileKeymap(const char* layout, const char* variant) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    const xkb_rule_names names{nullptr, "pc105", layout, variant, nullptr};
    const bool compiled =
        context && useKeymap(xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (context) {
        xkb_context_unref(context);
    }
    if (!compiled) {
        qCWarning(lcAutomation, "Could not compile the keymap of layout %s", layout);
    }
    return compiled;
}

bool WaylandKeystrokeSink::keyboardReady() {
    if (remote_) {
        return userLayoutReady();
    }
    if (!connected()) {
        return false;
    }
    if (toplevels_->keyboardManager()) {
        return virtualKeyboardReady();
    }
    if (toplevels_->fakeInput()) {
        return fakeInputReady();
    }
    qCWarning(lcAutomation, "The Wayland compositor offers Kivo no way to type: native browsers get no keys");
    return false;
}

bool WaylandKeystrokeSink::virtualKeyboardReady() {
    if (keyboard_) {
        return true;
    }
    if (!toplevels_->seat()) {
        return false;
    }
    if (!keymap_ && !compileKeymap("us", nullptr)) {
        return false;
    }
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    const int fd = text ? memfd_create("kivo-keymap", MFD_CLOEXEC) : -1;
    const std::size_t size = text ? std::strlen(text) + 1 : 0;
    const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    if (!written) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(toplevels_->keyboardManager(),
                                                                        toplevels_->seat());
    zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                   static_cast<std::uint32_t>(size));
    close(fd); // the request holds its own copy
    return toplevels_->roundTrip(kAnswerDeadline);
}

bool WaylandKeystrokeSink::fakeInputReady() {
    if (fakeInputReady_) {
        return true;
    }
    if (!toplevels_->seat()) {
        return false;
    }
    // The compositor's keymap, as it gives it to every keyboard client.
    if (!seatKeyboard_) {
        static const wl_keyboard_listener listener = {
            .keymap =
                [](void* data, wl_keyboard*, std::uint32_t format, int fd, std::uint32_t size) {
                    auto* self = static_cast<WaylandKeystrokeSink*>(data);
                    void* text = format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
                                     ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0)
                                     : MAP_FAILED;
                    close(fd);
                    if (text == MAP_FAILED) {
                        return;
                    }
                    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
                    if (context) {
                        self->useKeymap(xkb_keymap_new_from_buffer(
                            context, static_cast<const char*>(text),
                            strnlen(static_cast<const char*>(text), size), XKB_KEYMAP_FORMAT_TEXT_V1,
                            XKB_KEYMAP_COMPILE_NO_FLAGS));
                        xkb_context_unref(context);
                    }
                    munmap(text, size);
                },
            .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
            .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
            .key = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
            .modifiers = [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t) {},
            .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
        };
        seatKeyboard_ = wl_seat_get_keyboard(toplevels_->seat());
        wl_keyboard_add_listener(seatKeyboard_, &listener, this);
        org_kde_kwin_fake_input_authenticate(toplevels_->fakeInput(), "Kivo",
                                             "Types the redirect address into a browser's address field");
    }
    fakeInputReady_ = toplevels_->roundTrip(kAnswerDeadline) && keymap_;
    if (!fakeInputReady_) {
        qCWarning(lcAutomation, "The compositor gave Kivo no keymap for its fake input");
    }
    return fakeInputReady_;
}

bool WaylandKeystrokeSink::userLayoutReady() {
    // Mutter types through the layout of the user's current input source (see gnomeTypingLayout). An
    // engine's own layout is asked of IBus once.
    const char* schema = "org.gnome.desktop.input-sources";
    const auto engineLayout = [&](const std::string& engine) {
        auto known = engineLayouts_.find(engine);
        if (known == engineLayouts_.end()) {
            const auto asked = IBusInputMethod::engineLayout(engine);
            if (!asked) {
                return std::string(); // asked again next time
            }
            known = engineLayouts_.emplace(engine, *asked).first;
        }
        return known->second;
    };
    using Sources = std::vector<std::string>;
    const std::string name =
        gnomeTypingLayout(gsettingsStrings(schema, "mru-sources").value_or(Sources{}),
                          gsettingsStrings(schema, "sources").value_or(Sources{}), engineLayout);
    if (keymap_ && name == userLayout_) {
        return true;
    }
    const auto plus = name.find('+');
    const std::string layout = name.substr(0, plus);
    const std::string variant = plus == std::string::npos ? std::string() : name.substr(plus + 1);
    if (!compileKeymap(layout.c_str(), variant.empty() ? nullptr : variant.c_str())) {
        return false;
    }
    userLayout_ = name;
    return true;
}

std::optional<bool> WaylandKeystrokeSink::sessionLocked() {
    const QString service = QStringLiteral("org.freedesktop.login1");
    const int timeout = static_cast<int>(kAnswerDeadline.count());
    QDBusConnection bus = QDBusConnection::systemBus();
    // The session is the one logind names for this process, else the one XDG_SESSION_ID names, else the
    // caller's own ("auto"), as the shield's lock source finds it. Found once.
    if (sessionPath_.isEmpty()) {
        const auto ask = [&](const QString& method, const QVariant& argument) {
            QDBusMessage call =
                QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/login1"),
                                               QStringLiteral("org.freedesktop.login1.Manager"), method);
            call << argument;
            const QDBusMessage reply = bus.call(call, QDBus::Block, timeout);
            return reply.type() == QDBusMessage::ReplyMessage
                       ? reply.arguments().value(0).value<QDBusObjectPath>().path()
                       : QString();
        };
        sessionPath_ =
            ask(QStringLiteral("GetSessionByPID"), QVariant::fromValue(static_cast<quint32>(::getpid())));
        if (sessionPath_.isEmpty() && !qEnvironmentVariableIsEmpty("XDG_SESSION_ID")) {
            sessionPath_ = ask(QStringLiteral("GetSession"), qEnvironmentVariable("XDG_SESSION_ID"));
        }
        if (sessionPath_.isEmpty()) {
            sessionPath_ = QStringLiteral("/org/freedesktop/login1/session/auto");
        }
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeout);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }
    // A desktop without logind has no lock to tell; one that does not answer in time cannot be proven
    // unlocked.
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        error == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        return std::nullopt;
    }
    return false;
}

bool WaylandKeystrokeSink::frontIs(int processId, const std::optional<std::string>& title) {
    if (frames_) {
        const auto active = frames_->activeFrameTitle(processId);
        return active && (!title || *active == *title);
    }
    const auto bundleId = bundleOfProcess(processId);
    if (!bundleId || !connected() || !toplevels_->roundTrip(kAnswerDeadline)) {
        return false;
    }
    for (const auto& toplevel : toplevels_->toplevels()) {
        if (toplevel.activated) {
            return isWindowOf(toplevel, processId, *bundleId) && (!title || toplevel.title == *title);
        }
    }
    return false;
}

WaylandKeystrokeSink::Proof WaylandKeystrokeSink::prove(int processId) {
    if (shieldShown_ || sessionLocked().value_or(true)) {
        return Proof::locked;
    }
    return frontIs(processId, std::nullopt) ? Proof::holds : Proof::elsewhere;
}

bool WaylandKeystrokeSink::hasKeyboardFocus(WindowHandle window) {
    if (!isNative(window)) {
        return x11_.hasKeyboardFocus(window);
    }
    std::lock_guard lock(mutex_);
    return prove(processOf(window)) == Proof::holds;
}

std::optional<std::string> WaylandKeystrokeSink::keyboardText(const std::string& url) {
    {
        std::lock_guard lock(mutex_);
        // KWin's fake input and mutter's remote desktop type through the user's layout, as X11 does.
        if (remote_ || (connected() && !toplevels_->keyboardManager() && toplevels_->fakeInput())) {
            const auto text = LinuxKeystrokeSink::asciiURL(url);
            const auto group =
                text && (remote_ ? userLayoutReady() : fakeInputReady()) ? activeGroup() : std::nullopt;
            const LayoutKeys* keys = group ? layout(*group) : nullptr;
            return keys ? keys->keyboardText(*text) : std::nullopt;
        }
    }
    // What the X keyboard types, the virtual one types too: it has every printable ASCII character.
    if (auto text = x11_.keyboardText(url)) {
        return text;
    }
    return LinuxKeystrokeSink::asciiURL(url);
}

bool WaylandKeystrokeSink::post(const LayoutKeys::Press& press, bool throughInputMethod) {
    const std::uint32_t code = press.key - kXkbOffset;
    if (keyboard_) {
        // The virtual keyboard's keys change no modifier of their own: the modifiers go as a state.
        const xkb_mod_mask_t modifiers = heldModifiers(keymap_, press.modifiers);
        if (modifiers) {
            zwp_virtual_keyboard_v1_modifiers(keyboard_, modifiers, 0, 0, 0);
        }
        zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), code, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), code, WL_KEYBOARD_KEY_STATE_RELEASED);
        if (modifiers) {
            zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
        }
        return wl_display_flush(toplevels_->display()) >= 0;
    }
    // Fake input and the remote desktop have keys, not modifier states: the modifier keys go down around the
    // key. The remote desktop's keys go without waiting for mutter's answers, which are awaited before a
    // modifier's change, a proof and the end; a session closed on a refused key lets go of every key.
    const auto key = [&](std::uint32_t evdev, bool pressed) {
        if (remote_) {
            return remote_->send(evdev, pressed);
        }
        org_kde_kwin_fake_input_keyboard_key(toplevels_->fakeInput(), evdev,
                                             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                     : WL_KEYBOARD_KEY_STATE_RELEASED);
        return true;
    };
    // GNOME, and KWin with an input method of its own, hand each key to the input method and on to the
    // browser later, while a modifier's change reaches the browser at once: the keys before a change get
    // the time to go through first.
    const auto settle = [&] {
        if (press.modifiers.empty() || !throughInputMethod) {
            return true;
        }
        if (remote_ ? !remote_->drain() : wl_display_flush(toplevels_->display()) < 0) {
            return false;
        }
        std::this_thread::sleep_for(kModifierSettle);
        return true;
    };
    if (!settle()) {
        return false;
    }
    for (const auto modifier : press.modifiers) {
        if (!key(modifier - kXkbOffset, true)) {
            return false;
        }
    }
    if (!key(code, true) || !key(code, false) || !settle()) {
        return false;
    }
    for (auto it = press.modifiers.rbegin(); it != press.modifiers.rend(); ++it) {
        if (!key(*it - kXkbOffset, false)) {
            return false;
        }
    }
    return remote_ || wl_display_flush(toplevels_->display()) >= 0;
}

KeystrokeResult WaylandKeystrokeSink::send(WindowHandle window, const std::vector<std::uint32_t>& keysyms,
                                           bool control) {
    std::lock_guard lock(mutex_);
    if (!keyboardReady()) {
        return KeystrokeResult::failed;
    }
    const auto group = activeGroup();
    const LayoutKeys* found = group ? layout(*group) : nullptr;
    if (!found) {
        return KeystrokeResult::failed;
    }
    const LayoutKeys lookedUp = *found;
    const auto presses = lookedUp.presses(keysyms, control);
    if (!presses) {
        return KeystrokeResult::untypable; // before any key
    }
    // GNOME's keys always go through IBus in the shell.
    const bool throughInputMethod = remote_ || (!keyboard_ && kwinInputMethodOn());
    const auto proven = [&]() -> std::optional<KeystrokeResult> {
        switch (prove(processOf(window))) {
        case Proof::holds:
            return std::nullopt;
        case Proof::elsewhere:
            return KeystrokeResult::notFocused;
        case Proof::locked:
            return KeystrokeResult::grabbed;
        }
        return KeystrokeResult::failed;
    };
    for (std::size_t i = 0; i < presses->size(); ++i) {
        if (i % kKeysPerProof == 0) {
            // The keys before the proof have reached mutter: none is still on its way to another window.
            if (remote_ && remote_->isOpen() && !remote_->drain()) {
                return KeystrokeResult::failed;
            }
            if (auto stop = proven()) {
                return *stop;
            }
            // A new remote desktop session taps Shift: only into the proven window, proven again after it.
            if (remote_ && !remote_->isOpen()) {
                if (!remote_->open()) {
                    return KeystrokeResult::failed;
                }
                if (auto stop = proven()) {
                    return *stop;
                }
            }
            // A keymap the proof's round trip brought, or another active layout, would type other characters.
            const auto now = activeGroup();
            const LayoutKeys* keys = now ? layout(*now) : nullptr;
            if (!keys || !(*keys == lookedUp)) {
                return KeystrokeResult::untypable;
            }
        }
        if (!post((*presses)[i], throughInputMethod)) {
            return KeystrokeResult::failed;
        }
    }
    // Sent only once the compositor has taken them in (mutter answered each already).
    return (remote_ ? remote_->drain() : toplevels_->roundTrip(kAnswerDeadline)) ? KeystrokeResult::sent
                                                                                 : KeystrokeResult::failed;
}

KeystrokeResult WaylandKeystrokeSink::focusAddressField(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_l}, true) : x11_.focusAddressField(window);
}

KeystrokeResult WaylandKeystrokeSink::selectAll(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_a}, true) : x11_.selectAll(window);
}

KeystrokeResult WaylandKeystrokeSink::typeText(WindowHandle window, const std::string& text) {
    if (!isNative(window)) {
        return x11_.typeText(window, text);
    }
    std::vector<std::uint32_t> keysyms;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            return KeystrokeResult::untypable;
        }
        keysyms.push_back(xkb_utf32_to_keysym(static_cast<std::uint32_t>(c)));
    }
    return send(window, keysyms, false);
}

KeystrokeResult WaylandKeystrokeSink::pressReturn(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Return}, false) : x11_.pressReturn(window);
}

KeystrokeResult WaylandKeystrokeSink::pressDelete(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Delete}, false) : x11_.pressDelete(window);
}

KeystrokeResult WaylandKeystrokeSink::pressEscape(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Escape}, false) : x11_.pressEscape(window);
}

bool WaylandKeystrokeSink::isFront(int processId, const std::optional<std::string>& title) {
    std::lock_guard lock(mutex_);
    return frontIs(processId, title);
}

KeystrokeResult WaylandKeystrokeSink::pressBackspace(WindowHandle window, int count) {
    if (!isNative(window)) {
        return x11_.pressBackspace(window, count);
    }
    if (count <= 0 || static_cast<std::size_t>(count) > LinuxKeystrokeSink::kMaxBackspaces) {
        return KeystrokeResult::untypable;
    }
    return send(window, std::vector<std::uint32_t>(static_cast<std::size_t>(count), XKB_KEY_BackSpace),
                false);
}

void WaylandKeystrokeSink::typingEnded() {
    std::lock_guard lock(mutex_);
    kwinInputMethod_.reset();
    if (remote_) {
        remote_->close();
    }
}

bool WaylandKeystrokeSink::raise(int processId, const std::optional<std::string>& title) {
    std::lock_guard lock(mutex_);
    const auto bundleId = bundleOfProcess(processId);
    // Mutter gives no client a way to activate another's window.
    if (frames_ || !bundleId || !connected() || !toplevels_->roundTrip(kAnswerDeadline)) {
        return false;
    }
    // The window titled as the frame; the browser's only window when the titles differ (a page that
    // changed its title meanwhile).
    const auto list = toplevels_->toplevels();
    std::vector<std::size_t> windows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!isWindowOf(list[i], processId, *bundleId)) {
            continue;
        }
        if (title && list[i].title == *title) {
            return toplevels_->activate(i);
        }
        windows.push_back(i);
    }
    return windows.size() == 1 && toplevels_->activate(windows.front());
}

} // namespace kivo
