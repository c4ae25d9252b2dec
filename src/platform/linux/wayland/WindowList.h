#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kivo {

// The session's toplevel windows as the Wayland workspace follows them: from the compositor's own list, or
// where the compositor offers none, from the accessibility bus. Read on the main thread.
class WindowList {
public:
    struct Toplevel {
        std::string appId;
        std::string title;
        bool activated = false;
        int processId = 0; // 0: not told
        bool operator==(const Toplevel&) const = default;
    };

    virtual ~WindowList() = default;

    // Called after every complete change of a window (a new, changed or closed one).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    // The windows in the order they opened.
    virtual std::vector<Toplevel> toplevels() const = 0;
    // Asks the desktop to activate the window at `index` of `toplevels()`; false where it cannot.
    virtual bool activate(std::size_t index) = 0;
    // A socket to read when it is readable, with `readEvents`; -1 when the list tells its changes itself.
    virtual int fd() const { return -1; }
    // Handles what came in, without waiting; false once the connection broke.
    virtual bool readEvents() { return true; }

protected:
    void changed() const {
        if (changed_) {
            changed_();
        }
    }

private:
    std::function<void()> changed_;
};

} // namespace kivo
