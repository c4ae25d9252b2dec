#include "platform/linux/wayland/AtspiWindows.h"

#include "platform/linux/LinuxAccessibilityTree.h"
#include "platform/linux/LinuxBusBrowsers.h"

namespace kivo {

AtspiWindows::AtspiWindows(LinuxAccessibilityTree& tree) : tree_(tree), worker_("atspi-windows", timers_) {
    // An event that came while the bus was being read is read once that reading ended.
    QObject::connect(&worker_, &SerialWorker::idle, [this] {
        if (again_) {
            read();
        }
    });
    observer_ = tree_.addWindowObserver([this] { read(); });
    read();
}

AtspiWindows::~AtspiWindows() {
    tree_.removeWindowObserver(observer_);
}

void AtspiWindows::read() {
    if (worker_.isBusy()) {
        again_ = true;
        return;
    }
    again_ = false;
    worker_.submit<std::vector<Toplevel>>(
        [tree = &tree_] {
            std::vector<Toplevel> list;
            for (const int pid : tree->applicationProcesses().value_or(std::vector<int>{})) {
                const auto browser = LinuxBusBrowsers::browserOfProcess(QStringLiteral("/proc"), pid);
                if (!browser) {
                    continue;
                }
                const auto active = tree->activeFrameTitle(pid);
                list.push_back(
                    Toplevel{browser->bundleId, active.value_or(std::string()), active.has_value(), pid});
            }
            return list;
        },
        kReadDeadline,
        [this](std::optional<std::vector<Toplevel>> list) {
            if (list && *list != toplevels_) {
                toplevels_ = std::move(*list);
                changed();
            }
        });
}

} // namespace kivo
