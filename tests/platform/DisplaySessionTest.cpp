/*
 * Checks that DisplaySession::fromEnvironment works out, from a set of environment variables, the
 * display server, the compositor family and the Wayland socket name.
 */
#include "platform/linux/DisplaySession.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

using Family = DisplaySession::Family;
using Server = DisplaySession::Server;

struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    Server server;
    Family family;
    // Empty for X11 sessions; otherwise the socket name the session is expected to report.
    const char* waylandDisplay;
};

TEST(DisplaySessionTest, TellsTheServerAndTheCompositorFamily) {
    // A SWAYSOCK marks wlroots, and a colon list such as "ubuntu:GNOME" is matched by its parts. A
    // Wayland session type with no WAYLAND_DISPLAY still yields "wayland-0".
    const Case cases[] = {
        {"plain X11", {{"DISPLAY", ":0"}, {"XDG_CURRENT_DESKTOP", "GNOME"}}, Server::x11, Family::none, ""},
        {"X11 session type", {{"XDG_SESSION_TYPE", "x11"}}, Server::x11, Family::none, ""},
        {"sway by its socket",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/user/1000/sway-ipc.sock"}},
         Server::wayland, Family::wlroots, "wayland-1"},
        {"KDE Plasma", {{"WAYLAND_DISPLAY", "wayland-0"}, {"KDE_FULL_SESSION", "true"}}, Server::wayland,
         Family::kwin, "wayland-0"},
        {"Ubuntu's GNOME", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
         Server::wayland, Family::gnome, "wayland-0"},
        {"KDE named in the desktop list", {{"WAYLAND_DISPLAY", "w"}, {"XDG_CURRENT_DESKTOP", "KDE"}},
         Server::wayland, Family::kwin, "w"},
        {"a compositor Kivo does not know", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_CURRENT_DESKTOP", "weston"}},
         Server::wayland, Family::unknown, "wayland-0"},
        {"session type without a socket name", {{"XDG_SESSION_TYPE", "wayland"}}, Server::wayland,
         Family::unknown, "wayland-0"},
    };
    for (const Case& c : cases) {
        const DisplaySession session = DisplaySession::fromEnvironment(c.environment);
        EXPECT_EQ(session.server, c.server) << c.name;
        EXPECT_EQ(session.family, c.family) << c.name;
        EXPECT_EQ(session.waylandDisplay, c.waylandDisplay) << c.name;
    }
}

} // namespace
} // namespace kivo
