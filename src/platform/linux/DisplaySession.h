#pragma once

#include <map>
#include <string>

namespace kivo {

// Which display server Kivo's desktop runs on, and on Wayland which compositor family, since the front
// window, synthetic keys and a shield that holds the keyboard come from each family's own interfaces there.
// A browser with an X window goes the X11 road in either session (Xwayland); only native Wayland windows
// need the family's back ends.
struct DisplaySession {
    enum class Server { x11, wayland };
    enum class Family { none, wlroots, kwin, gnome, unknown };

    Server server = Server::x11;
    Family family = Family::none; // none on X11
    std::string waylandDisplay;   // the socket name or path, as WAYLAND_DISPLAY gives it

    bool operator==(const DisplaySession&) const = default;

    // Told from the session's environment: WAYLAND_DISPLAY (or XDG_SESSION_TYPE=wayland with the default
    // socket), and the family from the compositor's own variables (SWAYSOCK, KDE_FULL_SESSION,
    // GNOME_SETUP_DISPLAY...) or XDG_CURRENT_DESKTOP.
    static DisplaySession fromEnvironment(const std::map<std::string, std::string>& environment);
    // This process's environment.
    static DisplaySession current();
};

const char* toString(DisplaySession::Family family);

} // namespace kivo
