/*
 * Tracks a Wayland session's apps by folding the window list into three pieces of state: the front
 * app, the set of apps listed now, and each browser's main processes. Every change the list
 * reports runs refresh, which recomputes that state. It fires launch observers when a browser
 * gains a process, and activation observers when the front app changes. Process numbers come from
 * the list when it gives them, else from a /proc scan limited to this compositor. Queries and
 * activation merge this state with the X11 workspace, which still owns the Xwayland windows and
 * their launches.
 */
#include "platform/linux/wayland/WaylandWorkspace.h"

#include "browser-monitor/SupportedBrowsers.h"
#include "core/Log.h"
#include "platform/linux/LinuxBrowserIdentity.h"
#include "platform/linux/LinuxBusBrowsers.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/wayland/WindowList.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kivo {
namespace {

// Reads the parent process number from /proc/<pid>/stat; 0 when the file cannot be opened or holds
// too few fields.
int parentOf(const QString& procRoot, int processId) {
    QFile file(procRoot + QStringLiteral("/%1/stat").arg(processId));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // The command name in parentheses may hold anything: the fields follow its last ')'.
    const QByteArray stat = file.read(4096);
    // After skipping ") ", field 0 is the state and field 1 the parent: for "42 (a) b) S 7 ..."
    // the last ')' follows b, leaving "S 7 ...", so 7 is returned.
    const auto fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : 0;
}

// Whether a process may draw on the compositor at `socket`: its environment names that socket, or names
// none (Chromium writes its process titles over its environment). Another user's cannot be read.
bool onCompositor(const QString& procRoot, int processId, const QString& socket) {
    // An unreadable environ, such as another user's process, counts as not on this compositor.
    QFile file(procRoot + QStringLiteral("/%1/environ").arg(processId));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray display;
    QByteArray runtime;
    // Reads at most 256 KiB of the environment; a variable past that is not seen.
    for (const QByteArray& entry : file.read(256 * 1024).split('\0')) {
        if (entry.startsWith("WAYLAND_DISPLAY=")) {
            // 16 is the length of the prefix, so only the value is kept; the same holds for
            // XDG_RUNTIME_DIR below.
            display = entry.mid(16);
        } else if (entry.startsWith("XDG_RUNTIME_DIR=")) {
            runtime = entry.mid(16);
        }
    }
    // An absolute WAYLAND_DISPLAY is compared as it stands; a bare name is joined to that
    // process's own runtime directory before it is compared with `socket`.
    return display.isEmpty() ||
           QString::fromLocal8Bit(display.startsWith('/') ? display : runtime + '/' + display) == socket;
}

} // namespace

QString WaylandWorkspace::socketPath(const QString& display, const QString& runtimeDir) {
    // An empty display falls back to wayland-0; an absolute name is kept, so "wayland-1" under
    // "/run/x" gives "/run/x/wayland-1".
    const QString name = display.isEmpty() ? QStringLiteral("wayland-0") : display;
    return name.startsWith(QLatin1Char('/')) ? name : runtimeDir + QLatin1Char('/') + name;
}

WaylandWorkspace::WaylandWorkspace(LinuxWorkspace& x11, std::unique_ptr<WindowList> toplevels, QString socket,
                                   QString procRoot)
    : x11_(x11), toplevels_(std::move(toplevels)), socket_(std::move(socket)),
      procRoot_(std::move(procRoot)) {
    // The handler is set before the first refresh, so no change the list reports after
    // construction is missed.
    toplevels_->setChangeHandler([this] { refresh(); });
    // A list that reports its own changes has no fd; only a socket-backed list gets a notifier.
    if (toplevels_->fd() >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(toplevels_->fd(), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
            if (!toplevels_->readEvents()) {
                qCWarning(lcAutomation, "Lost the connection to the Wayland compositor");
                // Disabling the notifier stops it from firing over and over on a dead socket; the
                // workspace keeps its last state from then on.
                notifier_->setEnabled(false);
            }
        });
    }
    // Seeds the state; no observer is registered yet, so any launches this first pass sees reach
    // no one.
    refresh();
}

WaylandWorkspace::~WaylandWorkspace() = default;

std::string WaylandWorkspace::bundleOf(const std::string& appId) {
    // The app id serves as both window class arguments; an id with no known browser stays its own
    // bundle id.
    return LinuxBrowserIdentity::bundleIdForWindowClass(appId, appId).value_or(appId);
}

std::map<std::string, std::vector<int>> WaylandWorkspace::browserProcesses(const QString& procRoot,
                                                                           const QString& socket) {
    // Keyed by pid, so the second pass can look up a parent in one step.
    std::map<int, std::string> browsers;
    for (const QString& entry : QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        // Only the numeric entries under procRoot are processes; names such as "self" are skipped.
        if (!number) {
            continue;
        }
        auto browser = LinuxBusBrowsers::browserOfProcess(procRoot, pid);
        if (browser && onCompositor(procRoot, pid, socket)) {
            browsers.emplace(pid, browser->bundleId);
        }
    }
    std::map<std::string, std::vector<int>> main;
    // A process is a main one unless its parent is a process of the same browser: with 100 a child
    // of init and 101 a child of 100, only 100 is kept. The map is ordered, so each vector lists
    // pids in ascending order.
    for (const auto& [pid, bundleId] : browsers) {
        const auto parent = browsers.find(parentOf(procRoot, pid));
        if (parent == browsers.end() || parent->second != bundleId) {
            main[bundleId].push_back(pid);
        }
    }
    return main;
}

void WaylandWorkspace::refresh() {
    std::string front;
    int frontProcess = 0;
    std::set<std::string> bundles;
    std::map<std::string, std::vector<int>> told;
    // When more than one window is marked activated, the last one in list order wins.
    for (const auto& toplevel : toplevels_->toplevels()) {
        const std::string bundleId = bundleOf(toplevel.appId);
        bundles.insert(bundleId);
        // Browsers only: other apps' starts concern no one.
        if (toplevel.processId && SupportedBrowsers::isSupported(bundleId)) {
            auto& pids = told[bundleId];
            // Several windows of one process give that pid only once.
            if (std::find(pids.begin(), pids.end(), toplevel.processId) == pids.end()) {
                pids.push_back(toplevel.processId);
            }
        }
        if (toplevel.activated) {
            front = bundleId;
            frontProcess = toplevel.processId;
        }
    }
    // A compositor that tells each window's process is asked; else the browsers' main processes are read
    // from /proc, only when the set of apps changes (processes come and go with windows, not with titles).
    auto processes = told;
    if (told.empty()) {
        // With equal app sets the previous scan is reused, so a title change never walks /proc;
        // the very first refresh with no windows also skips the scan, since both sets are empty.
        processes = bundles == bundles_ ? native_ : browserProcesses(procRoot_, socket_);
    }
    bundles_ = bundles;
    // A bundle gets one launch notice however many of its pids are new, and only when at least one
    // pid was not known before; a browser that only loses processes gets none.
    for (const auto& [bundleId, pids] : processes) {
        const auto old = native_.find(bundleId);
        for (const int pid : pids) {
            if (old == native_.end() ||
                std::find(old->second.begin(), old->second.end(), pid) == old->second.end()) {
                notify(true, bundleId);
                break;
            }
        }
    }
    native_ = std::move(processes);
    frontProcess_ = frontProcess;
    // Losing the front window makes front empty, and observers are then told an empty bundle id.
    if (front != front_) {
        front_ = front;
        notify(false, front);
    }
}

void WaylandWorkspace::notify(bool launch, const std::string& bundleId) {
    // Iterates over a copy so handlers may add or remove observers; the count check skips any that
    // an earlier handler removed in this same pass.
    const auto observers = observers_;
    for (const auto& [token, entry] : observers) {
        if (entry.first == launch && observers_.count(token)) {
            entry.second(bundleId);
        }
    }
}

std::string WaylandWorkspace::frontmostBundleId() {
    return front_;
}

std::vector<RunningApplication> WaylandWorkspace::runningApplications(const std::string& bundleId) {
    // The X11 answer is the base; native processes are added to it or merged into it.
    auto apps = x11_.runningApplications(bundleId);
    const auto native = native_.find(bundleId);
    // A browser with no window listed now gets no native entries, even if an old scan still holds
    // its pids.
    if (native == native_.end() || !bundles_.count(bundleId)) {
        return apps;
    }
    // The front window is an X window when the X server says so; else the compositor's answer is native.
    const bool nativeFront = front_ == bundleId && x11_.frontmostBundleId() != bundleId;
    for (const int pid : native->second) {
        // Without a front process number, every main process of the front browser is reported
        // active.
        const bool active = nativeFront && (frontProcess_ == 0 || frontProcess_ == pid);
        const auto known = std::find_if(apps.begin(), apps.end(),
                                        [pid](const RunningApplication& a) { return a.processId == pid; });
        if (known == apps.end()) {
            apps.push_back(RunningApplication{bundleId, pid, active});
        } else {
            // The same pid already known over X keeps its own flag, and is also marked active when
            // the native front says so.
            known->isActive = known->isActive || active;
        }
    }
    return apps;
}

bool WaylandWorkspace::activate(int processId) {
    // Only a process held in native_ is activated through the window list; any other goes to the
    // X11 workspace.
    for (const auto& [bundleId, pids] : native_) {
        if (std::find(pids.begin(), pids.end(), processId) == pids.end()) {
            continue;
        }
        const auto list = toplevels_->toplevels();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // A window with no process number matches any pid of its browser, so the first such
            // window in list order is taken.
            if (bundleOf(list[i].appId) == bundleId &&
                (list[i].processId == 0 || list[i].processId == processId)) {
                return toplevels_->activate(i);
            }
        }
    }
    // Also reached when a native pid's browser has no matching window listed.
    return x11_.activate(processId);
}

Workspace::ObserverToken WaylandWorkspace::addActivationObserver(ApplicationHandler handler) {
    const ObserverToken token = nextToken_++;
    // The bool marks the kind of observer: false for activation, true for launch, as notify
    // compares it.
    observers_.emplace(token, std::make_pair(false, std::move(handler)));
    return token;
}

Workspace::ObserverToken WaylandWorkspace::addLaunchObserver(ApplicationHandler handler) {
    const ObserverToken token = nextToken_++;
    // A browser started on Xwayland is told by the X server.
    x11Tokens_.emplace(token, x11_.addLaunchObserver(handler));
    observers_.emplace(token, std::make_pair(true, std::move(handler)));
    return token;
}

void WaylandWorkspace::removeObserver(ObserverToken token) {
    // Activation observers have no X11 twin, so only launch tokens are found in x11Tokens_.
    observers_.erase(token);
    if (const auto x11 = x11Tokens_.find(token); x11 != x11Tokens_.end()) {
        x11_.removeObserver(x11->second);
        x11Tokens_.erase(x11);
    }
}

} // namespace kivo
