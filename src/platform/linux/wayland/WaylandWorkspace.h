#pragma once

#include "browser-monitor/ports/Workspace.h"

#include <QSocketNotifier>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kivo {

class LinuxWorkspace;
class WindowList;

// The workspace of a Wayland session: a window list tells the front window and the native ones, for windows
// of both kinds (an Xwayland window is listed too), while the X11 workspace still gives the processes of the
// X windows. The list is the compositor's (wlroots' or KWin's), or on a compositor that gives none (GNOME's),
// the browsers' frames on the accessibility bus. Where the list carries no process numbers
// (wlroots), a browser's main processes are looked up in /proc when the set of apps changes (never while
// nothing changes). A compositor's list is read through a socket notifier on the main thread, like the X11
// workspace.
class WaylandWorkspace final : public Workspace {
public:
    // `socket`: the path of the compositor's socket, as `socketPath` makes it.
    WaylandWorkspace(LinuxWorkspace& x11, std::unique_ptr<WindowList> toplevels, QString socket,
                     QString procRoot = QStringLiteral("/proc"));
    ~WaylandWorkspace() override;

    std::string frontmostBundleId() override;
    std::vector<RunningApplication> runningApplications(const std::string& bundleId) override;
    bool activate(int processId) override;
    ObserverToken addActivationObserver(ApplicationHandler handler) override;
    ObserverToken addLaunchObserver(ApplicationHandler handler) override;
    void removeObserver(ObserverToken token) override;

    // The main processes of each browser running now on the compositor at `socket`, read under `procRoot`:
    // a process of this user's of a supported browser whose environment names no other compositor (not
    // another session's) and whose parent is not one of the same browser.
    static std::map<std::string, std::vector<int>> browserProcesses(const QString& procRoot,
                                                                    const QString& socket);
    // The socket a WAYLAND_DISPLAY value names (a name in the runtime directory, or a path).
    static QString socketPath(const QString& display, const QString& runtimeDir);

private:
    void refresh();
    void notify(bool launch, const std::string& bundleId);
    // The window's row of the supported table, else its app id.
    static std::string bundleOf(const std::string& appId);

    LinuxWorkspace& x11_;
    std::unique_ptr<WindowList> toplevels_;
    QString socket_;
    QString procRoot_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::string front_;
    int frontProcess_ = 0;                           // 0: the compositor does not tell
    std::set<std::string> bundles_;                  // of the windows listed now
    std::map<std::string, std::vector<int>> native_; // the browsers' main processes
    std::map<ObserverToken, std::pair<bool, ApplicationHandler>> observers_;
    std::map<ObserverToken, ObserverToken> x11Tokens_;
    ObserverToken nextToken_ = 1;
};

} // namespace kivo
