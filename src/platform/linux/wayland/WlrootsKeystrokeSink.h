#pragma once

#include "browser-monitor/ports/KeystrokeSink.h"
#include "platform/linux/NativeWindows.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct xkb_keymap;
struct zwp_virtual_keyboard_v1;

namespace kivo {

class LinuxKeystrokeSink;
class WlrootsToplevels;

// Keystrokes in a wlroots session. A browser with an X window gets them through the X11 sink; a native
// one through a virtual keyboard of Kivo's own, which carries its own keymap (US, holding every printable
// ASCII character), so the user's layout does not matter and is not changed. Wayland tells no client
// where the keyboard focus is: a key goes out only while the compositor's active window is one of the
// browser process's (its toplevel list, asked afresh before the first key of each group and every few
// dozen keys), the session is not locked (logind's LockedHint), and, proven by the caller through the
// accessibility tree, the browser's frame is the active one and its address field has the focus.
// Connects to the compositor on first use, on the worker's thread. Also tells the tree which native window
// is in front and raises one.
class WlrootsKeystrokeSink final : public KeystrokeSink, public NativeWindows {
public:
    // How long the compositor and logind may take to answer a proof.
    static constexpr std::chrono::milliseconds kAnswerDeadline{500};
    // Keys sent between two proofs.
    static constexpr int kKeysPerProof = 24;

    WlrootsKeystrokeSink(LinuxKeystrokeSink& x11, std::string display);
    ~WlrootsKeystrokeSink() override;

    bool hasKeyboardFocus(WindowHandle window) override;
    std::optional<std::string> keyboardText(const std::string& url) override;
    KeystrokeResult focusAddressField(WindowHandle window) override;
    KeystrokeResult selectAll(WindowHandle window) override;
    KeystrokeResult typeText(WindowHandle window, const std::string& text) override;
    KeystrokeResult pressReturn(WindowHandle window) override;
    KeystrokeResult pressDelete(WindowHandle window) override;
    KeystrokeResult pressEscape(WindowHandle window) override;

    bool isFront(int processId, const std::optional<std::string>& title) override;
    bool raise(int processId, const std::optional<std::string>& title) override;

private:
    struct Key {
        std::uint32_t code = 0; // evdev
        std::uint32_t modifiers = 0;
    };
    enum class Proof { holds, elsewhere, locked };

    bool connected();
    bool keyboardReady();
    Proof prove(int processId);
    static bool sessionLocked();
    std::optional<Key> keyOf(std::uint32_t keysym, bool control) const;
    KeystrokeResult send(WindowHandle window, const std::vector<std::uint32_t>& keysyms, bool control);
    void post(const Key& key);

    LinuxKeystrokeSink& x11_;
    std::string display_;
    std::mutex mutex_;
    std::unique_ptr<WlrootsToplevels> toplevels_;
    xkb_keymap* keymap_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    std::uint32_t shift_ = 0;
    std::uint32_t control_ = 0;
};

} // namespace kivo
