#pragma once

// A headless sway for the desktop tests and the bench, with a keyboard in its seat, and this process's
// environment made that of a program the sway session starts (no X display). Header-only: the tests and
// the bench include it.
#include "platform/linux/wayland/CompositorWindows.h"

#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <memory>
#include <string>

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
    }
    bool ready() const { return ready_; }

private:
    std::unique_ptr<CompositorWindows> connection_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    bool ready_ = false;
};

class HeadlessSway {
public:
    // `logDir`: where sway's output goes. `failure()` says why when it could not start.
    explicit HeadlessSway(const QString& logDir) : log_(logDir + "/sway.log") {
        if (QStandardPaths::findExecutable("sway").isEmpty()) {
            failure_ = "sway is not installed (package sway)";
            return;
        }
        if (::geteuid() == 0) {
            failure_ = "sway refuses root: run through tests/integration/as-unprivileged-user";
            return;
        }
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const auto sockets = [&] { return QDir(runtime).entryList({"wayland-*"}, QDir::System | QDir::Files); };
        const QStringList before = sockets();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        environment.insert("WLR_HEADLESS_OUTPUTS", "2");
        environment.insert("WLR_RENDERER", "pixman");
        environment.remove("DISPLAY");
        sway_.setProcessEnvironment(environment);
        sway_.setStandardOutputFile(log_);
        sway_.setProcessChannelMode(QProcess::MergedChannels);
        QFile config(logDir + "/sway.config");
        if (config.open(QIODevice::WriteOnly)) {
            config.write("xwayland disable\n");
            config.close();
        }
        sway_.start("sway", {"-c", config.fileName()});
        sway_.waitForStarted(10000);
        const QString ipc = QStringLiteral("%1/sway-ipc.%2.%3.sock").arg(runtime).arg(::getuid()).arg(sway_.processId());
        QString socket;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000 && sway_.state() == QProcess::Running) {
            for (const QString& name : sockets()) {
                if (!name.endsWith(".lock") && !before.contains(name)) {
                    socket = name;
                }
            }
            if (!socket.isEmpty() && QFile::exists(ipc)) {
                break;
            }
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
        if (socket.isEmpty() || !QFile::exists(ipc)) {
            QFile log(log_);
            log.open(QIODevice::ReadOnly);
            failure_ = "sway did not start headless here: " + log.readAll().right(1500).toStdString();
            return;
        }
        qputenv("WAYLAND_DISPLAY", socket.toUtf8());
        qputenv("SWAYSOCK", ipc.toUtf8());
        qputenv("XDG_SESSION_TYPE", "wayland");
        qputenv("XDG_CURRENT_DESKTOP", "sway");
        qputenv("MOZ_ENABLE_WAYLAND", "1");
        qunsetenv("DISPLAY");
        keyboard_ = std::make_unique<SeatKeyboard>();
        if (!keyboard_->ready()) {
            failure_ = "no keyboard could be added to sway's seat";
        }
    }
    ~HeadlessSway() {
        keyboard_.reset();
        sway_.terminate();
        if (!sway_.waitForFinished(5000)) {
            sway_.kill();
            sway_.waitForFinished(5000);
        }
    }
    const std::string& failure() const { return failure_; }
    // Asks sway to focus a window of the app.
    static void focus(const std::string& appId) {
        QProcess::execute("swaymsg", {QString::fromStdString("[app_id=\"" + appId + "\"] focus")});
    }

private:
    QString log_;
    QProcess sway_;
    std::unique_ptr<SeatKeyboard> keyboard_;
    std::string failure_;
};

// Chromium draws on Wayland only when told to.
inline QStringList chromiumWaylandArguments() {
    return {"--ozone-platform=wayland"};
}

} // namespace kivo::test
