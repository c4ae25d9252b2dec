/*
 * Finds the key combinations the running desktop uses to lock the session, so the shield can
 * recognise them. forDesktop picks a reader from the XDG_CURRENT_DESKTOP names: GSettings keys for
 * Cinnamon, GNOME and MATE, KDE's kglobalshortcutsrc, or XFCE's xfconf XML. Each reader turns its
 * entries into QKeyCombination values through fromGtkAccelerator or QKeySequence's portable text.
 * Every reader keeps "not configured" apart from "configured as empty", and only the first case
 * falls back to the desktop's built-in defaults. read plugs the real GSettings and
 * configuration-folder lookups into Sources, and tests pass their own.
 */
#include "platform/linux/DesktopLockShortcuts.h"

#include "platform/linux/GSettingsStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace kivo {

namespace DesktopLockShortcuts {

namespace {

// These are the built-in defaults, used wherever a desktop's own setting cannot be read.
const QKeyCombination kSuperL(Qt::MetaModifier, Qt::Key_L);
const QKeyCombination kCtrlAltL(Qt::ControlModifier | Qt::AltModifier, Qt::Key_L);
const QKeyCombination kScreenSaverKey(Qt::Key_ScreenSaver);

// Strips leading <Name> modifier tokens one at a time, then reads what remains as the key. For
// example, "<Primary><Alt>l" gives Ctrl+Alt with "l" left, so Ctrl+Alt+L; "<Hyper>l" gives none.
std::optional<QKeyCombination> fromGtkAccelerator(QString text) {
    Qt::KeyboardModifiers modifiers;
    static const QRegularExpression modifier(QStringLiteral("^<([^>]*)>"));
    for (auto match = modifier.match(text); match.hasMatch(); match = modifier.match(text)) {
        const QString name = match.captured(1).toLower();
        if (name == QLatin1String("control") || name == QLatin1String("ctrl") ||
            name == QLatin1String("primary"))
            modifiers |= Qt::ControlModifier;
        else if (name == QLatin1String("alt") || name == QLatin1String("mod1"))
            modifiers |= Qt::AltModifier;
        else if (name == QLatin1String("super") || name == QLatin1String("mod4"))
            modifiers |= Qt::MetaModifier;
        else if (name == QLatin1String("shift"))
            modifiers |= Qt::ShiftModifier;
        else
            return std::nullopt; // a modifier Qt does not tell apart (Hyper, Meta): never matched
        // Removing the matched token lets the next pass match the following one at the start
        // again.
        text.remove(0, match.capturedLength());
    }
    // Qt's codes for letter and digit keys are their upper-case ASCII codes, so "l" must become
    // 'L' to equal Qt::Key_L; the ASCII limit keeps other letters off this path.
    if (text.size() == 1 && text.at(0).isLetterOrNumber() && text.at(0).unicode() < 0x80)
        return QKeyCombination(modifiers, Qt::Key(text.at(0).toUpper().unicode()));
    // XF86ScreenSaver is mapped by name before QKeySequence's parser is tried.
    if (text == QLatin1String("XF86ScreenSaver"))
        return QKeyCombination(modifiers, Qt::Key_ScreenSaver);
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // A name that parses to no key or to several keys is dropped, as is one with nothing left
    // after its modifiers, such as "<Super>" alone.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || text.isEmpty())
        return std::nullopt;
    // Modifiers written in the remaining text are merged with the bracketed ones.
    return QKeyCombination(modifiers | sequence[0].keyboardModifiers(), sequence[0].key());
}

// KDE's kglobalshortcutsrc: `Lock Session=Meta+L\tCtrl+Alt+L\tScreensaver,<default>,<name>` under
// [ksmserver]; "none" where the user removed it. None where the file does not say.
std::optional<std::vector<QKeyCombination>> fromKdeGlobalShortcuts(const QByteArray& file) {
    bool inSection = false;
    for (const QByteArray& raw : file.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1String("[ksmserver]");
            continue;
        }
        if (!inSection || !line.startsWith(QLatin1String("Lock Session=")))
            continue;
        // Only the part before the first comma holds the active shortcuts: "Lock
        // Session=Meta+L\tCtrl+Alt+L,Meta+L,x" yields "Meta+L\tCtrl+Alt+L".
        const QString active = line.mid(line.indexOf(QLatin1Char('=')) + 1).section(QLatin1Char(','), 0, 0);
        std::vector<QKeyCombination> result;
        // Alternatives are split either on the two characters backslash and t as the file writes
        // them, or on a real tab.
        static const QRegularExpression separator(QStringLiteral("\\\\t|\\t"));
        for (const QString& part : active.split(separator, Qt::SkipEmptyParts)) {
            const QKeySequence sequence = QKeySequence::fromString(part, QKeySequence::PortableText);
            if (sequence.count() == 1 && sequence[0].key() != Qt::Key_unknown)
                result.push_back(sequence[0]);
        }
        // The first Lock Session line in the section decides. If none of its parts parse, the list
        // is empty, and forDesktop returns that empty list rather than the defaults.
        return result;
    }
    return std::nullopt;
}

// Matches the known locker invocations anywhere in a custom command. xflock4 may carry a leading
// path, and options may follow the matched part.
bool locksTheSession(const QString& command) {
    static const QRegularExpression lockCommand(QStringLiteral(
        "(^|/)xflock4\\b|lock-session|screensaver-command\\s+(--lock|-l)\\b|light-locker-command\\s+"
        "(--lock|-l)\\b|dm-tool\\s+lock"));
    return lockCommand.match(command).hasMatch();
}

// XFCE's xfconf channel of keyboard shortcuts: /commands/custom/<accelerator> = <command>. None where the
// file lists no custom commands.
std::optional<std::vector<QKeyCombination>> fromXfceShortcuts(const QByteArray& file) {
    QXmlStreamReader xml(file);
    QStringList path;
    bool anyCustom = false;
    std::vector<QKeyCombination> result;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            // Each property pushes its name and its end element pops it, so path mirrors the
            // nesting; QXmlStreamReader also reports an end for an empty element.
            path << xml.attributes().value(QLatin1String("name")).toString();
            // Only depth-three properties under commands/custom are commands, with the accelerator
            // as their name. For example, name "<Primary><Alt>l" with value "xflock4" adds
            // Ctrl+Alt+L.
            if (path.size() == 3 && path[0] == QLatin1String("commands") &&
                path[1] == QLatin1String("custom")) {
                anyCustom = true;
                if (locksTheSession(xml.attributes().value(QLatin1String("value")).toString()))
                    if (auto key = fromGtkAccelerator(path[2]))
                        result.push_back(*key);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property") && !path.isEmpty()) {
            path.removeLast();
        }
    }
    // Malformed XML discards whatever was found. A channel with custom commands but no lock
    // command gives an empty list, which ends the search at that file.
    if (xml.hasError() || !anyCustom)
        return std::nullopt;
    return result;
}

// A GSettings list that exists is used as it is, even when empty (a cleared shortcut); only a
// missing source, schema or key takes the fallback.
std::vector<QKeyCombination> fromGSettings(const Sources& sources, const char* schema, const char* key,
                                           std::vector<QKeyCombination> fallback) {
    const auto strings = sources.gsettings ? sources.gsettings(schema, key) : std::nullopt;
    return strings ? fromGtkAccelerators(*strings) : fallback;
}

} // namespace

std::vector<QKeyCombination> fromGtkAccelerators(const QStringList& accelerators) {
    std::vector<QKeyCombination> result;
    for (const QString& accelerator : accelerators) {
        if (auto key = fromGtkAccelerator(accelerator))
            result.push_back(*key);
    }
    return result;
}

std::vector<QKeyCombination> forDesktop(const QString& currentDesktop, const Sources& sources) {
    // The names are upper-cased so matching ignores case. The tests below run in a fixed order, so
    // when X-Cinnamon and GNOME are both listed, Cinnamon's schema is read.
    const QStringList names = currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const auto file = [&](const QString& path, bool systemOnly) {
        return sources.configFile ? sources.configFile(path, systemOnly) : std::nullopt;
    };
    if (names.contains(QLatin1String("X-CINNAMON")))
        return fromGSettings(sources, "org.cinnamon.desktop.keybindings.media-keys", "screensaver",
                             {kCtrlAltL, kScreenSaverKey});
    // GNOME keeps a user shortcut and a static one in separate keys, each with its own default.
    // For example, with screensaver unreadable and screensaver-static set to ['XF86ScreenSaver'],
    // the result is Super+L, then the screen-saver key.
    if (names.contains(QLatin1String("GNOME"))) {
        auto keys =
            fromGSettings(sources, "org.gnome.settings-daemon.plugins.media-keys", "screensaver", {kSuperL});
        for (QKeyCombination key : fromGSettings(sources, "org.gnome.settings-daemon.plugins.media-keys",
                                                 "screensaver-static", {kScreenSaverKey}))
            keys.push_back(key);
        return keys;
    }
    if (names.contains(QLatin1String("MATE")))
        return fromGSettings(sources, "org.mate.SettingsDaemon.plugins.media-keys", "screensaver",
                             {kCtrlAltL});
    if (names.contains(QLatin1String("KDE"))) {
        // Only the user's kglobalshortcutsrc is read. With no file, or no Lock Session line under
        // [ksmserver], KDE's three default keys apply.
        const auto config = file(QStringLiteral("kglobalshortcutsrc"), false);
        const auto keys = config ? fromKdeGlobalShortcuts(*config) : std::nullopt;
        return keys ? *keys : std::vector<QKeyCombination>{kSuperL, kCtrlAltL, kScreenSaverKey};
    }
    if (names.contains(QLatin1String("XFCE"))) {
        const QString channel =
            QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml");
        // The user's channel holds every custom shortcut once one was changed; until then the system's.
        for (const bool systemOnly : {false, true}) {
            // The system channel is read only when the user's is missing, malformed or lists no
            // custom commands.
            const auto config = file(channel, systemOnly);
            if (const auto keys = config ? fromXfceShortcuts(*config) : std::nullopt)
                return *keys;
        }
        return {kCtrlAltL};
    }
    // An unrecognised desktop gets both common lock keys.
    return {kSuperL, kCtrlAltL};
}

std::vector<QKeyCombination> read() {
    Sources sources;
    // Converts gsettingsStrings' std::string list into a QStringList; an absent key stays absent.
    sources.gsettings = [](const char* schema, const char* key) -> std::optional<QStringList> {
        const auto strings = gsettingsStrings(schema, key);
        if (!strings)
            return std::nullopt;
        QStringList list;
        for (const std::string& s : *strings)
            list << QString::fromStdString(s);
        return list;
    };
    sources.configFile = [](const QString& relativePath, bool systemOnly) -> std::optional<QByteArray> {
        QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        // Qt lists the user's configuration folder first. systemOnly drops it and keeps the rest;
        // otherwise only that folder is kept. An empty list reads nothing.
        if (systemOnly && !folders.isEmpty())
            folders.removeFirst();
        else if (!folders.isEmpty())
            folders = {folders.first()};
        // The first folder holding a readable, small, regular file wins.
        for (const QString& folder : folders) {
            const QString path = QDir(folder).filePath(relativePath);
            // A regular file only (a named pipe would block the shield), and a settings file is small.
            const QFileInfo info(path);
            QFile f(path);
            if (info.isFile() && info.size() < 1024 * 1024 && f.open(QIODevice::ReadOnly))
                return f.readAll();
        }
        return std::nullopt;
    };
    return forDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), sources);
}

} // namespace DesktopLockShortcuts

} // namespace kivo
