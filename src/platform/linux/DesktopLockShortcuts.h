#pragma once

#include <QKeyCombination>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kivo {

// The lock shortcut the desktop has configured: GNOME's, Cinnamon's and MATE's settings, KDE's global
// shortcuts, XFCE's keyboard shortcuts; the desktop's default where none is set, and both Super+L and
// Ctrl+Alt+L where the desktop is unknown. Super is Qt's Meta.
namespace DesktopLockShortcuts {

// Where the desktop's settings are read from; tests give their own.
struct Sources {
    // A GSettings key's strings; none where the schema or key is not installed.
    std::function<std::optional<QStringList>(const char* schema, const char* key)> gsettings;
    // A file under the user's configuration folder, then under each system one; none where there is none.
    std::function<std::optional<QByteArray>(const QString& relativePath, bool systemOnly)> configFile;
};

// For `currentDesktop` as XDG_CURRENT_DESKTOP names it.
std::vector<QKeyCombination> forDesktop(const QString& currentDesktop, const Sources& sources);
// For this session's desktop, from its real settings.
std::vector<QKeyCombination> read();

// GTK's accelerator names (`<Super>l`, `<Primary><Alt>l`, `XF86ScreenSaver`); what cannot be read is left
// out.
std::vector<QKeyCombination> fromGtkAccelerators(const QStringList& accelerators);

} // namespace DesktopLockShortcuts

} // namespace kivo
