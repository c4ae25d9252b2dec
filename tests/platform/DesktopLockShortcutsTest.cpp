/*
 * Checks DesktopLockShortcuts::forDesktop against made-up desktops: each case supplies its
 * settings lookups and configuration files through the Sources callbacks, so no real desktop is
 * read. The shortcuts found are written as portable key names and compared as one string. Across
 * the cases, an unknown or unreadable source falls back to the desktop's default, while a shortcut
 * the user removed gives nothing at all. The XFCE cases also show a broken user file giving way to
 * the system file.
 */
#include "platform/linux/DesktopLockShortcuts.h"

#include <gtest/gtest.h>

#include <QKeySequence>

#include <map>
#include <string>

namespace kivo {
namespace {

// Each combination becomes its portable text name, such as "Ctrl+Alt+L", and the names are joined
// by single spaces; an empty vector gives "", which the cases with no shortcut expect.
std::string names(const std::vector<QKeyCombination>& keys) {
    QStringList list;
    for (QKeyCombination key : keys)
        list << QKeySequence(key).toString(QKeySequence::PortableText);
    return list.join(QLatin1Char(' ')).toStdString();
}

TEST(DesktopLockShortcutsTest, ReadsTheShortcutEachDesktopHasConfiguredElseItsDefault) {
    // Only the [ksmserver] Lock Session line counts; the [kwin] one with Meta+Q does not. Its
    // first comma field is the shortcut as set, with the tab separating alternatives, so the
    // expected result is "Meta+K Screensaver" rather than the default in the second field.
    const QByteArray kde =
        "[kwin]\nLock Session=Meta+Q,none,x\n[ksmserver]\nLog Out=Ctrl+Alt+Del,Ctrl+Alt+Del,Log Out\n"
        "Lock Session=Meta+K\\tScreensaver,Meta+L\\tCtrl+Alt+L\\tScreensaver,Lock Session\n";
    // "none" as the set shortcut means the user removed it, so the result is empty and the default
    // after the comma is not used.
    const QByteArray kdeRemoved =
        "[ksmserver]\nLock Session=none,Meta+L\\tCtrl+Alt+L\\tScreensaver,Lock Session\n";
    // Only the custom commands that lock count (the full xflock4 path and loginctl lock-session).
    // The custom Ctrl+Alt+L mapped to a terminal and the entry in the default section do not,
    // giving "Meta+Esc Ctrl+Alt+K".
    const QByteArray xfceUser =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><channel name=\"xfce4-keyboard-shortcuts\" "
        "version=\"1.0\">"
        "<property name=\"commands\" type=\"empty\"><property name=\"default\" type=\"empty\">"
        "<property name=\"&lt;Primary&gt;&lt;Alt&gt;l\" type=\"string\" value=\"xflock4\"/></property>"
        "<property name=\"custom\" type=\"empty\">"
        "<property name=\"&lt;Super&gt;Escape\" type=\"string\" value=\"/usr/bin/xflock4\"/>"
        "<property name=\"&lt;Primary&gt;&lt;Alt&gt;l\" type=\"string\" value=\"xfce4-terminal\"/>"
        "<property name=\"&lt;Primary&gt;&lt;Alt&gt;k\" type=\"string\" value=\"loginctl lock-session\"/>"
        "</property></property></channel>";
    // Used only where the user's file cannot be parsed ("XFCE as installed"), giving "Ctrl+Alt+L
    // Screensaver".
    const QByteArray xfceSystem =
        "<channel name=\"xfce4-keyboard-shortcuts\"><property name=\"commands\"><property name=\"custom\">"
        "<property name=\"&lt;Primary&gt;&lt;Alt&gt;l\" type=\"string\" value=\"xflock4\"/>"
        "<property name=\"XF86ScreenSaver\" type=\"string\" "
        "value=\"xflock4\"/></property></property></channel>";
    struct Case {
        const char* name;
        const char* desktop;
        // The key is the schema and the key name joined by one space; a missing entry stands for a
        // schema that is not installed.
        std::map<std::string, QStringList> gsettings; // "schema key" -> strings
        std::map<std::string, QByteArray> userFiles, systemFiles;
        std::string expected;
    };
    // The trailing space lets gnome + "screensaver" form the lookup key directly.
    const std::string gnome = "org.gnome.settings-daemon.plugins.media-keys ";
    const std::vector<Case> cases = {
        {"unknown desktop", "", {}, {}, {}, "Meta+L Ctrl+Alt+L"},
        {"GNOME as set",
         "ubuntu:GNOME",
         {{gnome + "screensaver", {"<Super>Escape", "<Primary><Alt>l"}}, {gnome + "screensaver-static", {}}},
         {},
         {},
         "Meta+Esc Ctrl+Alt+L"},
        {"GNOME without its schema", "GNOME", {}, {}, {}, "Meta+L Screensaver"},
        {"Cinnamon",
         "X-Cinnamon",
         {{"org.cinnamon.desktop.keybindings.media-keys screensaver",
           {"<Control><Alt>l", "XF86ScreenSaver"}}},
         {},
         {},
         "Ctrl+Alt+L Screensaver"},
        {"MATE, a shortcut Qt cannot tell is left out",
         "MATE",
         {{"org.mate.SettingsDaemon.plugins.media-keys screensaver", {"<Hyper>l"}}},
         {},
         {},
         ""},
        {"MATE without its schema", "MATE", {}, {}, {}, "Ctrl+Alt+L"},
        {"KDE as set", "KDE", {}, {{"kglobalshortcutsrc", kde}}, {}, "Meta+K Screensaver"},
        {"KDE with the shortcut removed", "KDE", {}, {{"kglobalshortcutsrc", kdeRemoved}}, {}, ""},
        {"KDE without its file", "KDE", {}, {}, {}, "Meta+L Ctrl+Alt+L Screensaver"},
        {"XFCE as the user set: only the commands that lock",
         "XFCE",
         {},
         {{"xfce", xfceUser}},
         {{"xfce", xfceSystem}},
         "Meta+Esc Ctrl+Alt+K"},
        {"XFCE as installed",
         "XFCE",
         {},
         {{"xfce", "<channel><broken"}},
         {{"xfce", xfceSystem}},
         "Ctrl+Alt+L Screensaver"},
        {"XFCE with no file", "XFCE", {}, {}, {}, "Ctrl+Alt+L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopLockShortcuts::Sources sources;
        // Returning nullopt for an absent key is what drives the "without its schema" cases to
        // their defaults.
        sources.gsettings = [&](const char* schema, const char* key) -> std::optional<QStringList> {
            const auto found = c.gsettings.find(std::string(schema) + " " + key);
            return found == c.gsettings.end() ? std::nullopt : std::optional(found->second);
        };
        // The systemOnly flag picks which map answers. Any path under xfce4/ is looked up as
        // "xfce", so the cases do not depend on the exact XFCE file name.
        sources.configFile = [&](const QString& path, bool systemOnly) -> std::optional<QByteArray> {
            const auto& files = systemOnly ? c.systemFiles : c.userFiles;
            const auto found =
                files.find(path.startsWith(QLatin1String("xfce4/")) ? "xfce" : path.toStdString());
            return found == files.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(names(DesktopLockShortcuts::forDesktop(QString::fromLatin1(c.desktop), sources)),
                  c.expected);
    }
}

} // namespace
} // namespace kivo
