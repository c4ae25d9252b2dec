/*
 * Tells from environment variables whether the session runs on X11 or Wayland and, on Wayland,
 * which compositor family. fromEnvironment takes a plain map, so any environment can be supplied.
 * current copies this process's environ into such a map and hands it over. toString gives a
 * printable family name.
 */
#include "platform/linux/DisplaySession.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

// This is the POSIX process environment array, walked by current.
extern char** environ;

namespace kivo {

namespace {

// An unset variable and an empty one both read as empty, so the checks below treat them alike.
std::string valueOf(const std::map<std::string, std::string>& environment, const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? std::string() : found->second;
}

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because std::tolower on a negative char is undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// XDG_CURRENT_DESKTOP is a colon-separated list, most specific first ("ubuntu:GNOME").
DisplaySession::Family familyOfDesktop(const std::string& desktops) {
    // Names are compared lower-cased, and the first recognised one wins: "ubuntu:GNOME" skips
    // "ubuntu" and gives gnome. If no name is recognised, the result is unknown, not none.
    std::istringstream list(lowered(desktops));
    std::string name;
    while (std::getline(list, name, ':')) {
        if (name == "sway" || name == "wlroots" || name == "river" || name == "hyprland" || name == "labwc" ||
            name == "wayfire") {
            return DisplaySession::Family::wlroots;
        }
        if (name == "kde") {
            return DisplaySession::Family::kwin;
        }
        if (name == "gnome" || name == "gnome-classic" || name == "gnome-flashback") {
            return DisplaySession::Family::gnome;
        }
    }
    return DisplaySession::Family::unknown;
}

} // namespace

DisplaySession DisplaySession::fromEnvironment(const std::map<std::string, std::string>& environment) {
    DisplaySession session;
    session.waylandDisplay = valueOf(environment, "WAYLAND_DISPLAY");
    // When only XDG_SESSION_TYPE says Wayland, compared case-insensitively, the default socket
    // name is assumed.
    if (session.waylandDisplay.empty() && lowered(valueOf(environment, "XDG_SESSION_TYPE")) == "wayland") {
        session.waylandDisplay = "wayland-0";
    }
    // Without a Wayland display the session stays x11 with family none.
    if (session.waylandDisplay.empty()) {
        return session;
    }
    session.server = Server::wayland;
    // SWAYSOCK is checked before KDE_FULL_SESSION, which must be exactly "true".
    if (!valueOf(environment, "SWAYSOCK").empty()) {
        session.family = Family::wlroots;
    } else if (valueOf(environment, "KDE_FULL_SESSION") == "true") {
        session.family = Family::kwin;
    } else {
        session.family = familyOfDesktop(valueOf(environment, "XDG_CURRENT_DESKTOP"));
    }
    return session;
}

DisplaySession DisplaySession::current() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Splitting at the first '=' lets values contain '='. Entries without one are skipped, and
        // emplace keeps the first of any duplicate names.
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            environment.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return fromEnvironment(environment);
}

const char* toString(DisplaySession::Family family) {
    switch (family) {
    case DisplaySession::Family::none:
        return "none";
    case DisplaySession::Family::wlroots:
        return "wlroots";
    case DisplaySession::Family::kwin:
        return "KWin";
    case DisplaySession::Family::gnome:
        return "GNOME";
    case DisplaySession::Family::unknown:
        // unknown, and any value outside the enum, fall out of the switch to "unknown".
        break;
    }
    return "unknown";
}

} // namespace kivo
