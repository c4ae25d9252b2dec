#pragma once

namespace kivo::ShellExtensionBus {

// Kivo's GNOME Shell extension (resources/gnome-shell): its uuid, and its name, object and interface on the
// session bus while the shell runs it.
inline constexpr const char* kUuid = "shield@kivo.app";
inline constexpr const char* kService = "app.kivo.Kivo.Shield";
inline constexpr const char* kPath = "/app/kivo/Kivo/Shield";
inline constexpr const char* kInterface = "app.kivo.Kivo.Shield1";

} // namespace kivo::ShellExtensionBus
