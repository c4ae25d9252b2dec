#pragma once

#include <functional>

namespace kivo {

// Kivo's GNOME Shell extension, through which the unlock shield holds the keyboard in a GNOME Shell Wayland
// session. The state is the last one read from the shell: reads and the enabling go out without waiting
// for it, and a shell that does not answer leaves the state unknown. Main thread only.
class ShellExtensionPort {
public:
    enum class State {
        unknown,      // not read yet, or the shell did not answer
        notNeeded,    // not a GNOME Shell Wayland session
        needsLogOut,  // on disk, installed after the log-in: the running shell finds it at the next one
        notInstalled, // nowhere the shell looks
        disabled,     // known to the shell, not enabled (or every user extension is switched off)
        enabled,
        failed, // the shell could not start it (an error, or a shell version it does not support)
    };
    using ObserverToken = int;

    virtual ~ShellExtensionPort() = default;

    virtual State state() const = 0;
    // Whether the user has switched every extension off: `enable` then switches them on again, with
    // Kivo's. Read with the state.
    virtual bool allExtensionsOff() const = 0;
    // Reads the state again.
    virtual void refresh() = 0;
    // Asks the shell to enable the extension, then reads the state again.
    virtual void enable() = 0;
    // Called whenever a read has ended, whether or not the state changed.
    virtual ObserverToken addObserver(std::function<void()> observer) = 0;
    virtual void removeObserver(ObserverToken token) = 0;
};

} // namespace kivo
