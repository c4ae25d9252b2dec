#pragma once

#include "core/QtTimerFactory.h"
#include "core/SerialWorker.h"
#include "platform/linux/wayland/WindowList.h"

#include <vector>

namespace kivo {

class LinuxAccessibilityTree;

// The browsers' windows as the accessibility bus tells them, for a compositor that lists its windows to no
// client (GNOME's mutter): one entry per browser process on the bus, named by its row of the supported
// table, active while one of its frames is marked active (the window the compositor gave the keyboard to).
// Read again on a worker thread whenever a window on the bus is created, activated or deactivated (nothing
// is read while nothing happens), and told on the main thread.
class AtspiWindows final : public WindowList {
public:
    // How long one reading of the bus may take.
    static constexpr std::chrono::milliseconds kReadDeadline{8000};

    explicit AtspiWindows(LinuxAccessibilityTree& tree);
    ~AtspiWindows() override;

    std::vector<Toplevel> toplevels() const override { return toplevels_; }
    // The compositor gives no client a way to activate another's window.
    bool activate(std::size_t) override { return false; }

private:
    void read();

    LinuxAccessibilityTree& tree_;
    QtTimerFactory timers_;
    SerialWorker worker_;
    int observer_ = 0;
    bool again_ = false; // an event came while the bus was being read
    std::vector<Toplevel> toplevels_;
};

} // namespace kivo
