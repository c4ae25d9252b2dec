#pragma once

// A headless Wayland compositor for the desktop tests and the bench (sway, with a keyboard in its seat; KWin,
// which grants its window list and fake input to this program through a desktop entry written for it; or
// GNOME Shell, with a keyboard from a remote desktop session of the test's own, following the stand-in login
// manager (support/StandInLoginManager.h) started before it), and this process's environment made that of a
// program the session starts (no X display). Header-only: the tests and the bench include it.
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/KwinGrant.h"
#include "platform/linux/wayland/MutterRemoteDesktop.h"
#include "support/StandInLoginManager.h"

#include "wayland/fake-input-client-protocol.h"
#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivo::test {

// The user's keyboard: sway's headless seat has none, and a browser without one never takes the focus.
class SeatKeyboard {
public:
    SeatKeyboard() : connection_(CompositorWindows::connect({})) {
        if (!connection_ || !connection_->keyboardManager() || !connection_->seat()) {
            return;
        }
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        const xkb_rule_names names{nullptr, "pc105", "us", nullptr, nullptr};
        xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        state_ = xkb_state_new(keymap);
        char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("seat-keymap", MFD_CLOEXEC);
        ready_ = write(fd, text, size) == static_cast<ssize_t>(size);
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection_->keyboardManager(),
                                                                            connection_->seat());
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        close(fd);
        std::free(text);
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
        ready_ = ready_ && connection_->roundTrip(std::chrono::seconds(5));
    }
    ~SeatKeyboard() {
        if (keyboard_) {
            zwp_virtual_keyboard_v1_destroy(keyboard_);
        }
        xkb_state_unref(state_);
    }
    bool ready() const { return ready_; }
    // Presses the keys (evdev codes) together and lets them go, the modifiers among them held.
    bool tap(const std::vector<std::uint32_t>& codes) {
        const auto send = [&](std::uint32_t code, bool down) {
            xkb_state_update_key(state_, code + 8, down ? XKB_KEY_DOWN : XKB_KEY_UP);
            zwp_virtual_keyboard_v1_key(
                keyboard_, 0, code, down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
            zwp_virtual_keyboard_v1_modifiers(
                keyboard_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED), 0, 0, 0);
        };
        for (const auto code : codes) {
            send(code, true);
        }
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
            send(*it, false);
        }
        return ready_ && connection_->roundTrip(std::chrono::seconds(5));
    }

private:
    std::unique_ptr<CompositorWindows> connection_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    xkb_state* state_ = nullptr;
    bool ready_ = false;
};

class HeadlessCompositor {
public:
    enum class Kind { sway, kwin, gnome };

    // The compositor KIVO_TEST_COMPOSITOR names (sway when unset).
    static Kind fromEnvironment() {
        const QString name = qEnvironmentVariable("KIVO_TEST_COMPOSITOR");
        return name == QLatin1String("kwin")    ? Kind::kwin
               : name == QLatin1String("gnome") ? Kind::gnome
                                                : Kind::sway;
    }

    // `dir`: where the compositor's output and files go. `failure()` says why when it could not start.
    // `layouts`: KWin's or GNOME's keyboard layouts ("us,de"), the last one active; the default when empty.
    // GNOME also takes an IBus engine's input source as "ibus:<engine>".
    // GNOME: `extensions`, folders of shell extensions installed for the user and enabled before the shell
    // starts; `monitors`, its virtual monitors. Sway and KWin: `inputMethod`, started by the compositor as
    // its own.
    struct InputMethod {
        QString command;
        // Its configuration files by path, written before the compositor starts into the folder the
        // compositor and its input method have as XDG_CONFIG_HOME.
        std::map<QString, QByteArray> files;
    };
    HeadlessCompositor(Kind kind, const QString& dir, const QString& layouts = {},
                       const QStringList& extensions = {}, int monitors = 1,
                       const InputMethod& inputMethod = {})
        : kind_(kind), log_(dir + "/compositor.log") {
        const QString name = kind == Kind::sway   ? "sway"
                             : kind == Kind::kwin ? "kwin_wayland"
                                                  : "gnome-shell";
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty()) {
            failure_ = (name + " is not installed (package " +
                        (kind == Kind::sway   ? "sway"
                         : kind == Kind::kwin ? "kwin-wayland"
                                              : "gnome-shell") +
                        ")")
                           .toStdString();
            return;
        }
        if (::geteuid() == 0) {
            failure_ = "the compositor refuses root: run through tests/integration/as-unprivileged-user";
            return;
        }
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const auto sockets = [&] {
            return QDir(runtime).entryList({"wayland-*", "kivo-*"}, QDir::System | QDir::Files);
        };
        const QStringList before = sockets();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        compositor_.setStandardOutputFile(log_);
        compositor_.setProcessChannelMode(QProcess::MergedChannels);
        QString ipc;
        if (!inputMethod.command.isEmpty() && kind != Kind::gnome) {
            // The compositor's own configuration directory, so that the user's is never touched.
            environment.insert("XDG_CONFIG_HOME", dir + "/compositor-config");
            for (const auto& [path, content] : inputMethod.files) {
                QFile file(dir + "/compositor-config/" + path);
                QDir().mkpath(QFileInfo(file).path());
                file.open(QIODevice::WriteOnly);
                file.write(content);
            }
        }
        if (kind == Kind::sway) {
            environment.insert("WLR_BACKENDS", "headless");
            environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
            environment.insert("WLR_HEADLESS_OUTPUTS", "2");
            environment.insert("WLR_RENDERER", "pixman");
            QFile config(dir + "/sway.config");
            if (config.open(QIODevice::WriteOnly)) {
                config.write("xwayland disable\n");
                if (!inputMethod.command.isEmpty()) {
                    config.write("exec " + inputMethod.command.toUtf8() + "\n");
                }
                config.close();
            }
            compositor_.setProcessEnvironment(environment);
            compositor_.start(program, {"-c", config.fileName()});
            compositor_.waitForStarted(10000);
            ipc = QStringLiteral("%1/sway-ipc.%2.%3.sock")
                      .arg(runtime)
                      .arg(::getuid())
                      .arg(compositor_.processId());
        } else if (kind == Kind::gnome) {
            // GNOME keeps its input sources in its settings, the most recently used one active: in a file
            // that GNOME Shell and this process both read.
            qputenv("GSETTINGS_BACKEND", "keyfile");
            environment.insert("GSETTINGS_BACKEND", "keyfile");
            QStringList sources;
            for (const QString& layout : layouts.split(',', Qt::SkipEmptyParts)) {
                // "ibus:<engine>" is an input method's source.
                const bool engine = layout.startsWith("ibus:");
                sources.prepend(engine ? "('ibus', '" + layout.mid(5) + "')" : "('xkb', '" + layout + "')");
            }
            QByteArray settings;
            if (!sources.isEmpty()) {
                const QString used = sources.join(", ");
                std::reverse(sources.begin(), sources.end());
                settings += ("[org/gnome/desktop/input-sources]\nsources=[" + sources.join(", ") +
                             "]\nmru-sources=[" + used + "]\n")
                                .toUtf8();
            }
            QStringList enabled;
            const QString data = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + "/.local/share");
            for (const QString& extension : extensions) {
                const QString uuid = QFileInfo(extension).fileName();
                const QString into = data + "/gnome-shell/extensions/" + uuid;
                QDir().mkpath(into);
                for (const QString& file : QDir(extension).entryList(QDir::Files)) {
                    QFile::remove(into + "/" + file);
                    QFile::copy(extension + "/" + file, into + "/" + file);
                }
                enabled << "'" + uuid + "'";
            }
            if (!enabled.isEmpty())
                settings += ("[org/gnome/"
                             "shell]\ndisable-user-extensions=false\nwelcome-dialog-last-shown-version='999'"
                             "\nenabled-extensions=[" +
                             enabled.join(", ") + "]\n")
                                .toUtf8();
            if (!settings.isEmpty()) {
                const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + "/.config");
                QDir().mkpath(config + "/glib-2.0/settings");
                QFile keyfile(config + "/glib-2.0/settings/keyfile");
                keyfile.open(QIODevice::WriteOnly);
                keyfile.write(settings);
            }
            // Native clients only: no Xwayland. GNOME Shell finds its session by this id.
            environment.insert("XDG_SESSION_TYPE", "wayland");
            environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
            environment.insert("XDG_SESSION_ID", "c7");
            compositor_.setProcessEnvironment(environment);
            QStringList arguments{"--headless", "--wayland", "--no-x11"};
            for (int i = 0; i < monitors; ++i)
                arguments << "--virtual-monitor" << (i == 0 ? "1280x800" : "1024x768");
            compositor_.start(program, arguments + QStringList{"--wayland-display",
                                                               "kivo-gnome-" + QString::number(::getpid())});
            compositor_.waitForStarted(10000);
        } else {
            // A copy of KWin without its file capability runs where the machine lacks cap_sys_resource.
            // The entry that grants this build KWin's interfaces is there before KWin starts: one written
            // later (as Kivo's platform does) reaches KWin's list of entries only after a while.
            KwinGrant::writeBuildTreeEntry(
                QCoreApplication::applicationFilePath(),
                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
            const QString copy = dir + "/kwin_wayland";
            QFile::copy(program, copy);
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
            if (!layouts.isEmpty() || !inputMethod.command.isEmpty()) {
                // KWin's own configuration directory, so that the user's is never touched.
                const QString config = dir + "/compositor-config";
                QDir().mkpath(config);
                QFile kxkbrc(config + "/kxkbrc");
                if (!layouts.isEmpty() && kxkbrc.open(QIODevice::WriteOnly)) {
                    kxkbrc.write("[Layout]\nLayoutList=" + layouts.toUtf8() + "\nUse=true\n");
                }
                // KWin starts the input method its entry names.
                QFile entry(dir + "/input-method.desktop");
                QFile kwinrc(config + "/kwinrc");
                if (!inputMethod.command.isEmpty() && entry.open(QIODevice::WriteOnly) &&
                    kwinrc.open(QIODevice::WriteOnly)) {
                    entry.write("[Desktop Entry]\nType=Application\nName=Input method\nExec=" +
                                inputMethod.command.toUtf8() + "\nX-KDE-Wayland-VirtualKeyboard=true\n");
                    kwinrc.write("[Wayland]\nInputMethod=" + entry.fileName().toUtf8() + "\n");
                }
                environment.insert("XDG_CONFIG_HOME", config);
            }
            compositor_.setProcessEnvironment(environment);
            compositor_.start(copy, {"--virtual", "--output-count", "2", "--socket",
                                     "kivo-kwin-" + QString::number(::getpid())});
            compositor_.waitForStarted(10000);
        }
        QString socket;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && compositor_.state() == QProcess::Running) {
            for (const QString& name : sockets()) {
                if (!name.endsWith(".lock") && !before.contains(name)) {
                    socket = name;
                }
            }
            if (!socket.isEmpty() && (ipc.isEmpty() || QFile::exists(ipc)) &&
                (kind != Kind::gnome || MutterRemoteDesktop::available())) {
                break;
            }
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        if (socket.isEmpty() || (!ipc.isEmpty() && !QFile::exists(ipc))) {
            QFile log(log_);
            log.open(QIODevice::ReadOnly);
            failure_ = (name + " did not start headless here: ").toStdString() +
                       log.readAll().right(1500).toStdString();
            return;
        }
        qputenv("WAYLAND_DISPLAY", socket.toUtf8());
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("MOZ_ENABLE_WAYLAND", "1");
        qunsetenv("DISPLAY");
        if (kind == Kind::sway) {
            qputenv("SWAYSOCK", ipc.toUtf8());
            qputenv("XDG_CURRENT_DESKTOP", "sway");
            keyboard_ = std::make_unique<SeatKeyboard>();
            if (!keyboard_->ready()) {
                failure_ = "no keyboard could be added to sway's seat";
            }
        } else if (kind == Kind::kwin) {
            qputenv("KDE_FULL_SESSION", "true");
            qputenv("XDG_CURRENT_DESKTOP", "KDE");
            if (const auto last = static_cast<uint>(layouts.count(',')); last > 0 && !switchLayout(last)) {
                failure_ = "KWin did not switch to its last keyboard layout";
            }
        } else {
            qputenv("XDG_CURRENT_DESKTOP", "GNOME");
            qputenv("XDG_SESSION_ID", "c7");
            // GNOME Shell starts in its overview, which Escape closes once it is up.
            remote_ = std::make_unique<MutterRemoteDesktop>(kUsersKeyboardDeadline);
            if (!remote_->open()) {
                failure_ = "GNOME Shell's remote desktop gave the test no keyboard";
                return;
            }
            waitFor([] { return overviewActive() == true; }, 30000);
            for (int attempt = 0; attempt < 5 && overviewActive() != false; ++attempt) {
                tap({KEY_ESC});
                waitFor([] { return overviewActive() == false; }, 5000);
            }
            if (overviewActive() != false) {
                failure_ = "GNOME Shell's overview did not close";
            }
            // A session that missed its deadline while the shell was still starting is opened again now:
            // a new session taps Shift, which no test window may get.
            if (!remote_->open()) {
                failure_ = "GNOME Shell's remote desktop gave the test no keyboard";
            }
        }
    }
    ~HeadlessCompositor() { stop(); }
    void stop() {
        keyboard_.reset();
        fakeInput_.reset();
        remote_.reset();
        if (compositor_.state() == QProcess::NotRunning) {
            return;
        }
        compositor_.terminate();
        if (!compositor_.waitForFinished(5000)) {
            compositor_.kill();
            compositor_.waitForFinished(5000);
        }
    }
    const std::string& failure() const { return failure_; }
    const char* name() const { return kind_ == Kind::sway ? "sway" : kind_ == Kind::kwin ? "kwin" : "gnome"; }
    // Whether the compositor lets a client activate another's window (GNOME's does not).
    bool activatesWindows() const { return kind_ != Kind::gnome; }
    // Presses the keys (evdev codes) together and lets them go: on sway through the seat's keyboard, on
    // KWin through its fake input, on GNOME through the test's remote desktop session.
    // The test's keys stand for the user's, which a busy shell takes late but never loses: a key pressed
    // whose release could not follow would stay down into whatever window comes next.
    static constexpr std::chrono::milliseconds kUsersKeyboardDeadline{10000};

    bool tap(const std::vector<std::uint32_t>& codes) {
        if (keyboard_) {
            return keyboard_->tap(codes);
        }
        if (kind_ == Kind::kwin) {
            if (!fakeInput_ && (fakeInput_ = CompositorWindows::connect({})) && fakeInput_->fakeInput()) {
                org_kde_kwin_fake_input_authenticate(fakeInput_->fakeInput(), "kivo tests",
                                                     "the user's keys");
            }
            if (!fakeInput_ || !fakeInput_->fakeInput()) {
                return false;
            }
            for (const auto code : codes) {
                org_kde_kwin_fake_input_keyboard_key(fakeInput_->fakeInput(), code,
                                                     WL_KEYBOARD_KEY_STATE_PRESSED);
            }
            for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
                org_kde_kwin_fake_input_keyboard_key(fakeInput_->fakeInput(), *it,
                                                     WL_KEYBOARD_KEY_STATE_RELEASED);
            }
            return fakeInput_->roundTrip(std::chrono::seconds(5));
        }
        // A session that missed its deadline once (a shell still busy starting) is closed: open another.
        if (remote_ && !remote_->isOpen() && !remote_->open()) {
            return false;
        }
        for (const auto code : codes) {
            if (!remote_ || !remote_->key(code, true)) {
                return false;
            }
        }
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
            if (!remote_->key(*it, false)) {
                return false;
            }
        }
        return true;
    }
    // GNOME: Alt+Tab, as the user switches windows (the window in front sees the Alt), until `inFront`.
    bool switchUntil(const std::function<bool()>& inFront) {
        // A window that opened a moment ago may still take the keyboard: each switch follows a wait.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (waitFor(inFront, 3000)) {
                return true;
            }
            tap({KEY_LEFTALT, KEY_TAB});
        }
        return waitFor(inFront, 3000);
    }
    // GNOME: whether the shell shows its overview; none when it does not answer.
    static std::optional<bool> overviewActive() {
        QDBusMessage get = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QStringLiteral("org.gnome.Shell") << QStringLiteral("OverviewActive");
        const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return std::nullopt;
        }
        return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    }
    // GNOME: the remote desktop sessions open now (the test's own among them).
    static int remoteDesktopSessions() {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall("org.gnome.Mutter.RemoteDesktop",
                                           "/org/gnome/Mutter/RemoteDesktop/Session",
                                           "org.freedesktop.DBus.Introspectable", "Introspect"),
            QDBus::Block, 5000);
        return static_cast<int>(reply.arguments().value(0).toString().count("<node name="));
    }
    // Asks the compositor to activate a window of the app (the first it lists).
    static bool focus(const std::string& appId) {
        auto windows = CompositorWindows::connect({});
        if (!windows) {
            return false;
        }
        const auto list = windows->toplevels();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].appId == appId) {
                return windows->activate(i) && windows->roundTrip(std::chrono::seconds(5));
            }
        }
        return false;
    }

private:
    template <class Condition> static bool waitFor(Condition condition, int milliseconds) {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > milliseconds) {
                return false;
            }
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        return true;
    }
    // KWin's layout service comes up a moment after its socket. Asked by another process: a bus this one
    // used now would fix the system bus before a test replaces it.
    static bool switchLayout(uint layout) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            QProcess send;
            send.start("dbus-send",
                       {"--session", "--print-reply", "--reply-timeout=5000", "--dest=org.kde.keyboard",
                        "/Layouts", "org.kde.KeyboardLayouts.setLayout",
                        "uint32:" + QString::number(layout)});
            if (send.waitForFinished(10000) && send.exitCode() == 0 &&
                send.readAllStandardOutput().contains("boolean true")) {
                return true;
            }
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        return false;
    }

    Kind kind_;
    QString log_;
    QProcess compositor_;
    std::unique_ptr<SeatKeyboard> keyboard_;
    std::unique_ptr<CompositorWindows> fakeInput_;
    std::unique_ptr<MutterRemoteDesktop> remote_;
    std::string failure_;
};

// Chromium draws on Wayland only when told to.
inline QStringList chromiumWaylandArguments() {
    return {"--ozone-platform=wayland"};
}

} // namespace kivo::test
