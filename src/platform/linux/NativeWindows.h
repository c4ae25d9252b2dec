#pragma once

#include "browser-monitor/ports/WindowHandle.h"

#include <optional>
#include <string>

namespace kivo {

// The windows a browser shows natively on Wayland (no X window), as the compositor tells them. Such a
// window is named to the keystrokes by its process: which of the process's windows is meant is proven by
// the accessibility frame's active state, and that the process's window holds the keyboard by the
// compositor's answer. Safe to call from several worker threads.
class NativeWindows {
public:
    virtual ~NativeWindows() = default;

    // Whether the compositor's active window is a window of the process, the one titled `title` when given.
    virtual bool isFront(int processId, const std::optional<std::string>& title) = 0;
    // Asks the compositor to activate the process's window titled `title`; false when none is known.
    virtual bool raise(int processId, const std::optional<std::string>& title) = 0;

    // X window numbers have 32 bits: a native window's handle is its process's number above them.
    static constexpr WindowHandle kNativeBit = WindowHandle{1} << 62;
    static WindowHandle handleOf(int processId) { return kNativeBit | static_cast<WindowHandle>(processId); }
    static bool isNative(WindowHandle handle) { return (handle & kNativeBit) != 0; }
    static int processOf(WindowHandle handle) { return static_cast<int>(handle & 0x7fffffff); }
};

} // namespace kivo
