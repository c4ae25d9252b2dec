#include "platform/linux/wayland/WaylandWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// A native window carries no process number: the browser's main processes stand for it, and its helper
// processes (content, zygote, GPU) must not.
TEST(WaylandWorkspaceTest, ABrowsersMainProcessesAreThoseWhoseParentIsNotTheSameBrowser) {
    struct Process {
        int pid;
        int parent;
        const char* exe;
        const char* comm; // as stat shows it, parentheses and all
    } processes[] = {
        {10, 1, "/usr/bin/bash", "(bash)"},
        {20, 10, "/usr/lib/firefox-esr/firefox-esr", "(firefox-esr)"},
        {21, 20, "/usr/lib/firefox-esr/firefox-esr", "(Isolated Web Co)"},
        {22, 20, "/usr/lib/firefox-esr/firefox-esr", "(Web Content) (x)"}, // a name with its own ')'
        {30, 10, "/usr/lib/chromium/chromium", "(chromium)"},
        {31, 30, "/usr/lib/chromium/chromium", "(chromium)"},
        {32, 31, "/usr/lib/chromium/chromium", "(chromium)"},
        {40, 30, "/usr/lib/firefox-esr/firefox-esr", "(firefox-esr)"}, // started from Chromium: a main one
        {50, 10, "/usr/bin/python3", "(python3)"},
    };
    QTemporaryDir proc;
    for (const auto& p : processes) {
        const QString dir = proc.filePath(QString::number(p.pid));
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(QFile::link(p.exe, dir + "/exe"));
        QFile stat(dir + "/stat");
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QByteArray::number(p.pid) + " " + p.comm + " S " + QByteArray::number(p.parent) + " 1 1 0");
    }
    QDir().mkpath(proc.filePath("self"));
    const std::map<std::string, std::vector<int>> expected{{"org.mozilla.firefox", {20, 40}},
                                                           {"com.google.Chrome", {30}}};
    EXPECT_EQ(WaylandWorkspace::browserProcesses(proc.path()), expected);
}

} // namespace
} // namespace kivo
