#include "platform/linux/wayland/WaylandWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A native window carries no process number: the browser's main processes on this compositor stand for it,
// and neither its helper processes (content, zygote, GPU) nor browsers on another compositor must.
TEST(WaylandWorkspaceTest, ABrowsersMainProcessesAreThoseOnThisCompositorWhoseParentIsNotTheSameBrowser) {
    // Variables end with a NUL each, as /proc shows them.
    const auto variables = [](std::initializer_list<const char*> list) {
        QByteArray bytes;
        for (const char* variable : list) {
            bytes += QByteArray(variable) + '\0';
        }
        return bytes;
    };
    const QByteArray here = variables({"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR=/run/user/5"});
    const QByteArray byPath =
        variables({"XDG_RUNTIME_DIR=/elsewhere", "WAYLAND_DISPLAY=/run/user/5/wayland-1"});
    const QByteArray titled = variables({"chromium --type=renderer"}); // a title written over the variables
    const QByteArray elsewhere = variables({"WAYLAND_DISPLAY=wayland-2", "XDG_RUNTIME_DIR=/run/user/5"});
    struct Process {
        int pid;
        int parent;
        const char* exe;
        const char* comm;       // as stat shows it, parentheses and all
        QByteArray environment; // empty: not readable (another user's)
    } processes[] = {
        {10, 1, "/usr/bin/bash", "(bash)", here},
        {20, 10, "/usr/lib/firefox-esr/firefox-esr", "(firefox-esr)", here},
        {21, 20, "/usr/lib/firefox-esr/firefox-esr", "(Isolated Web Co)", here},
        {22, 20, "/usr/lib/firefox-esr/firefox-esr", "(Web Content) (x)", here}, // a name with its own ')'
        {30, 10, "/usr/lib/chromium/chromium", "(chromium)", byPath},
        {31, 30, "/usr/lib/chromium/chromium", "(chromium)", byPath},
        {32, 31, "/usr/lib/chromium/chromium", "(chromium)", byPath},
        {40, 30, "/usr/lib/firefox-esr/firefox-esr", "(firefox-esr)",
         here}, // started from Chromium: a main one
        {45, 10, "/usr/lib/chromium/chromium", "(chromium)", titled},
        {50, 10, "/usr/bin/python3", "(python3)", here},
        {60, 1, "/usr/lib/chromium/chromium", "(chromium)", elsewhere},   // another session's
        {70, 1, "/usr/lib/firefox-esr/firefox-esr", "(firefox-esr)", {}}, // another user's
    };
    QTemporaryDir proc;
    for (const auto& p : processes) {
        const QString dir = proc.filePath(QString::number(p.pid));
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(QFile::link(p.exe, dir + "/exe"));
        QFile stat(dir + "/stat");
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QByteArray::number(p.pid) + " " + p.comm + " S " + QByteArray::number(p.parent) +
                   " 1 1 0");
        if (!p.environment.isEmpty()) {
            QFile environ(dir + "/environ");
            ASSERT_TRUE(environ.open(QIODevice::WriteOnly));
            environ.write(p.environment);
        }
    }
    QDir().mkpath(proc.filePath("self"));
    const std::map<std::string, std::vector<int>> expected{{"org.mozilla.firefox", {20, 40}},
                                                           {"com.google.Chrome", {30, 45}}};
    EXPECT_EQ(WaylandWorkspace::browserProcesses(proc.path(), "/run/user/5/wayland-1"), expected);
    EXPECT_EQ(WaylandWorkspace::socketPath("", "/run/user/5"), "/run/user/5/wayland-0");
}

} // namespace
} // namespace kivo
