/*
 * Sends keys to a wlroots session's browsers. An X window goes to the X11 sink; a native window
 * goes to a virtual keyboard created on the compositor connection that WlrootsToplevels holds.
 * Each send connects on demand, compiles a fixed US keymap once, and maps every keysym to an evdev
 * code and modifier mask before anything is typed. It then posts the keys in groups, each group
 * preceded by a proof that the session is unlocked and that the compositor's active window belongs
 * to the target browser. Public entry points take the mutex, so the connection, keymap and
 * keyboard are touched by one thread at a time.
 */
#include "platform/linux/wayland/WlrootsKeystrokeSink.h"

#include "core/Log.h"
#include "platform/linux/LinuxBrowserIdentity.h"
#include "platform/linux/LinuxBusBrowsers.h"
#include "platform/linux/LinuxKeystrokeSink.h"
#include "platform/linux/wayland/WlrootsToplevels.h"

#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>

namespace kivo {
namespace {

// xkb numbers keys 8 above the kernel's codes, which the virtual keyboard takes.
constexpr std::uint32_t kXkbOffset = 8;

// Steady-clock milliseconds cut to 32 bits for key timestamps; the value wraps, and only its order
// between presses matters here.
std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::optional<std::string> bundleOfProcess(int processId) {
    const auto browser = LinuxBusBrowsers::browserOfProcess(QStringLiteral("/proc"), processId);
    // A process that is not a supported browser gives nullopt, which every caller treats as
    // failure.
    return browser ? std::optional(browser->bundleId) : std::nullopt;
}

bool isBrowserWindow(const WlrootsToplevels::Toplevel& toplevel, const std::string& bundleId) {
    // An app id that names no known browser yields nullopt, and nullopt equals no bundle id.
    return LinuxBrowserIdentity::bundleIdForWindowClass(toplevel.appId, toplevel.appId) == bundleId;
}

} // namespace

WlrootsKeystrokeSink::WlrootsKeystrokeSink(LinuxKeystrokeSink& x11, std::string display)
    : x11_(x11), display_(std::move(display)) {}

WlrootsKeystrokeSink::~WlrootsKeystrokeSink() {
    // The keyboard is destroyed before toplevels_ is reset, because resetting it disconnects the
    // display the keyboard lives on.
    if (keyboard_) {
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    }
    toplevels_.reset();
    if (keymap_) {
        xkb_keymap_unref(keymap_);
    }
}

bool WlrootsKeystrokeSink::connected() {
    // After a protocol or socket error the old connection is dropped and a new one is made at
    // once.
    if (toplevels_ && toplevels_->broken()) {
        keyboard_ = nullptr; // gone with its connection
        toplevels_.reset();
    }
    if (!toplevels_) {
        toplevels_ = WlrootsToplevels::connect(display_);
        // The warning repeats on every call for as long as connecting keeps failing.
        if (!toplevels_) {
            qCWarning(lcAutomation, "The Wayland compositor lists no windows: native browsers get no keys");
        }
    }
    return toplevels_ != nullptr;
}

// Expects connected() to have succeeded, as it dereferences toplevels_.
bool WlrootsKeystrokeSink::keyboardReady() {
    if (keyboard_) {
        return true;
    }
    if (!toplevels_->keyboardManager() || !toplevels_->seat()) {
        qCWarning(lcAutomation, "The Wayland compositor offers no virtual keyboard: native browsers get no keys");
        return false;
    }
    // The keymap outlives reconnections; only the keyboard is made again, and it gets the keymap
    // sent anew.
    if (!keymap_) {
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{nullptr, "pc105", "us", nullptr, nullptr};
        keymap_ = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
        if (context) {
            xkb_context_unref(context);
        }
        if (!keymap_) {
            qCWarning(lcAutomation, "Could not compile the virtual keyboard's keymap");
            return false;
        }
        // Masks are 1 shifted by the modifier's index in this keymap, which is the form the
        // modifiers request takes.
        shift_ = 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_SHIFT);
        control_ = 1u << xkb_keymap_mod_get_index(keymap_, XKB_MOD_NAME_CTRL);
    }
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    const int fd = text ? memfd_create("kivo-keymap", MFD_CLOEXEC) : -1;
    // The size counts the terminating NUL, so the compositor reads a NUL-terminated keymap.
    const std::size_t size = text ? std::strlen(text) + 1 : 0;
    const bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
    std::free(text);
    // On failure no keyboard is created, so the next send tries again from this step.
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
    // The round trip waits until the compositor has processed the keyboard and its keymap.
    return toplevels_->roundTrip(kAnswerDeadline);
}

// Answers true when the session is locked, and also when logind does not answer in time.
bool WlrootsKeystrokeSink::sessionLocked() {
    // "auto" is the caller's own session. A desktop without logind has no lock to tell; one that does not
    // answer in time cannot be proven unlocked.
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.login1.Session") << QStringLiteral("LockedHint");
    const QDBusMessage reply =
        QDBusConnection::systemBus().call(get, QDBus::Block, static_cast<int>(kAnswerDeadline.count()));
    if (reply.type() == QDBusMessage::ReplyMessage) {
        // A reply that is not a bool converts to false, which reads as unlocked.
        return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }
    const QString error = reply.errorName();
    // Every other error, such as logind being absent, counts as unlocked.
    return error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           error == QLatin1String("org.freedesktop.DBus.Error.Timeout");
}

// The checks run in a fixed order: the lock first, then the process's browser, the connection and
// a fresh round trip, so that the activated flag reflects the compositor's present state.
WlrootsKeystrokeSink::Proof WlrootsKeystrokeSink::prove(int processId) {
    if (sessionLocked()) {
        return Proof::locked;
    }
    const auto bundleId = bundleOfProcess(processId);
    if (!bundleId || !connected() || !toplevels_->roundTrip(kAnswerDeadline)) {
        return Proof::elsewhere;
    }
    // The first window marked activated decides; a list with none activated gives elsewhere.
    for (const auto& toplevel : toplevels_->toplevels()) {
        if (toplevel.activated) {
            return isBrowserWindow(toplevel, *bundleId) ? Proof::holds : Proof::elsewhere;
        }
    }
    return Proof::elsewhere;
}

bool WlrootsKeystrokeSink::hasKeyboardFocus(WindowHandle window) {
    // A window that is not native is left wholly to the X11 sink.
    if (!isNative(window)) {
        return x11_.hasKeyboardFocus(window);
    }
    std::lock_guard lock(mutex_);
    return prove(processOf(window)) == Proof::holds;
}

std::optional<std::string> WlrootsKeystrokeSink::keyboardText(const std::string& url) {
    // What the X keyboard types, the virtual one types too: it has every printable ASCII character.
    if (auto text = x11_.keyboardText(url)) {
        return text;
    }
    // Otherwise falls back to the URL in ASCII form, which the virtual keymap can type.
    return LinuxKeystrokeSink::asciiURL(url);
}

std::optional<WlrootsKeystrokeSink::Key> WlrootsKeystrokeSink::keyOf(std::uint32_t keysym, bool control) const {
    const xkb_keycode_t min = xkb_keymap_min_keycode(keymap_);
    const xkb_keycode_t max = xkb_keymap_max_keycode(keymap_);
    // Level 0 is searched before level 1, so an unshifted key is preferred; 'a' needs no Shift,
    // while 'A' is found at level 1 and gets shift_.
    for (int level = 0; level < 2; ++level) {
        for (xkb_keycode_t code = min; code <= max; ++code) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap_, code, 0, static_cast<xkb_level_index_t>(level), &syms);
            // Only a key whose level holds exactly this one keysym is taken; layout 0 is the
            // single US layout.
            if (count == 1 && syms[0] == keysym) {
                // Subtracting 8 turns the xkb keycode into the evdev code the virtual keyboard
                // expects; Ctrl is added on request, so Ctrl+L carries control_ alongside the L
                // key.
                return Key{code - kXkbOffset, (level == 1 ? shift_ : 0u) | (control ? control_ : 0u)};
            }
        }
    }
    return std::nullopt;
}

void WlrootsKeystrokeSink::post(const Key& key) {
    // Modifiers are sent as depressed before the press and cleared after the release, so they
    // never stay held between keys.
    if (key.modifiers) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, key.modifiers, 0, 0, 0);
    }
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), key.code, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), key.code, WL_KEYBOARD_KEY_STATE_RELEASED);
    if (key.modifiers) {
        zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    }
    // Flushing puts the key on the wire now; send's last round trip confirms the compositor took
    // it in.
    wl_display_flush(toplevels_->display());
}

KeystrokeResult WlrootsKeystrokeSink::send(WindowHandle window, const std::vector<std::uint32_t>& keysyms,
                                           bool control) {
    std::lock_guard lock(mutex_);
    // connected() must run first, since keyboardReady uses toplevels_.
    if (!connected() || !keyboardReady()) {
        return KeystrokeResult::failed;
    }
    std::vector<Key> keys;
    // Every keysym is mapped before the first key goes out, so an untypable one means nothing is
    // typed at all.
    for (const std::uint32_t keysym : keysyms) {
        const auto key = keyOf(keysym, control);
        if (!key) {
            return KeystrokeResult::untypable;
        }
        keys.push_back(*key);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A proof runs before keys 0, 24, 48 and so on: 50 keys get three proofs, and a failed one
        // stops typing partway, with the earlier keys already sent.
        if (i % kKeysPerProof == 0) {
            switch (prove(processOf(window))) {
            case Proof::holds:
                break;
            case Proof::elsewhere:
                return KeystrokeResult::notFocused;
            case Proof::locked:
                return KeystrokeResult::grabbed;
            }
        }
        post(keys[i]);
    }
    // Sent only once the compositor has taken them in.
    return toplevels_->roundTrip(kAnswerDeadline) ? KeystrokeResult::sent : KeystrokeResult::failed;
}

KeystrokeResult WlrootsKeystrokeSink::focusAddressField(WindowHandle window) {
    // Ctrl+L, sent through the virtual keyboard with its control mask.
    return isNative(window) ? send(window, {XKB_KEY_l}, true) : x11_.focusAddressField(window);
}

KeystrokeResult WlrootsKeystrokeSink::selectAll(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_a}, true) : x11_.selectAll(window);
}

KeystrokeResult WlrootsKeystrokeSink::typeText(WindowHandle window, const std::string& text) {
    if (!isNative(window)) {
        return x11_.typeText(window, text);
    }
    std::vector<std::uint32_t> keysyms;
    for (const char c : text) {
        // Any byte outside printable ASCII, including each byte of a UTF-8 character, rejects the
        // whole text before any key is sent.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            return KeystrokeResult::untypable;
        }
        // For printable ASCII the code point converts straight to its keysym.
        keysyms.push_back(xkb_utf32_to_keysym(static_cast<std::uint32_t>(c)));
    }
    return send(window, keysyms, false);
}

KeystrokeResult WlrootsKeystrokeSink::pressReturn(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Return}, false) : x11_.pressReturn(window);
}

KeystrokeResult WlrootsKeystrokeSink::pressDelete(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Delete}, false) : x11_.pressDelete(window);
}

KeystrokeResult WlrootsKeystrokeSink::pressEscape(WindowHandle window) {
    return isNative(window) ? send(window, {XKB_KEY_Escape}, false) : x11_.pressEscape(window);
}

// Like prove, but without the lock check; a title, when given, must also equal the active window's
// title.
bool WlrootsKeystrokeSink::isFront(int processId, const std::optional<std::string>& title) {
    std::lock_guard lock(mutex_);
    const auto bundleId = bundleOfProcess(processId);
    if (!bundleId || !connected() || !toplevels_->roundTrip(kAnswerDeadline)) {
        return false;
    }
    for (const auto& toplevel : toplevels_->toplevels()) {
        if (toplevel.activated) {
            // With no title given, any active window of the browser counts.
            return isBrowserWindow(toplevel, *bundleId) && (!title || toplevel.title == *title);
        }
    }
    return false;
}

bool WlrootsKeystrokeSink::raise(int processId, const std::optional<std::string>& title) {
    std::lock_guard lock(mutex_);
    const auto bundleId = bundleOfProcess(processId);
    if (!bundleId || !connected() || !toplevels_->roundTrip(kAnswerDeadline)) {
        return false;
    }
    // The window titled as the frame; the browser's only window when the titles differ (a page that
    // changed its title meanwhile).
    const auto list = toplevels_->toplevels();
    std::vector<std::size_t> windows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!isBrowserWindow(list[i], *bundleId)) {
            continue;
        }
        // The first window whose title matches is activated at once.
        if (title && list[i].title == *title) {
            return toplevels_->activate(i);
        }
        windows.push_back(i);
    }
    // With two browser windows and no title match, nothing is raised and false is returned.
    return windows.size() == 1 && toplevels_->activate(windows.front());
}

} // namespace kivo
