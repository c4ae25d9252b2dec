// Native Wayland browsers on a headless sway started here (no X display at all), redirected through the
// compositor's window list and Kivo's virtual keyboard. Runs as an ordinary user: sway refuses root.
#include "../integration/PageServer.h"

#include "app/rules/BlockRuleStore.h"
#include "browser-monitor/AccessibilityBrowserBridge.h"
#include "browser-monitor/AddressText.h"
#include "browser-monitor/BrowserMonitor.h"
#include "core/QtTimerFactory.h"
#include "core/SystemClock.h"
#include "platform/linux/LinuxAccessibilityTree.h"
#include "platform/linux/LinuxBrowserPlatform.h"
#include "platform/linux/wayland/WlrootsToplevels.h"
#include "settings/FileDefaultsStore.h"
#include "support/TestSupport.h"

#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kivo {
namespace {

using namespace std::chrono_literals;

const std::string kChrome = "com.google.Chrome";
const std::string kFirefox = "org.mozilla.firefox";
constexpr std::chrono::seconds kDeadline{40};

// The user's keyboard: sway's headless seat has none, and a browser without one never takes the focus.
class SeatKeyboard {
public:
    SeatKeyboard() : connection_(WlrootsToplevels::connect({})) {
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
        ready_ = ready_ && connection_->roundTrip(5s);
    }
    ~SeatKeyboard() {
        if (keyboard_) {
            zwp_virtual_keyboard_v1_destroy(keyboard_);
        }
    }
    bool ready() const { return ready_; }

private:
    std::unique_ptr<WlrootsToplevels> connection_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    bool ready_ = false;
};

struct Session {
    test::PageServer server;
    QTemporaryDir home;
    QProcess sway;
    std::string skipped; // why the session could not be made
    std::unique_ptr<SeatKeyboard> keyboard;
    std::unique_ptr<LinuxBrowserPlatform> platform;
    SystemClock clock;
    QtTimerFactory timers;
    std::unique_ptr<FileDefaultsStore> defaults;
    std::unique_ptr<BlockRuleStore> store;
    std::map<std::string, std::unique_ptr<QProcess>> browsers;

    Session() {
        if (QStandardPaths::findExecutable("sway").isEmpty()) {
            skipped = "sway is not installed (package sway)";
            return;
        }
        if (::geteuid() == 0) {
            skipped = "sway refuses root: run through tests/integration/as-unprivileged-user";
            return;
        }
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QStringList before = QDir(runtime).entryList({"wayland-*"}, QDir::System | QDir::Files);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        environment.insert("WLR_HEADLESS_OUTPUTS", "2");
        environment.insert("WLR_RENDERER", "pixman");
        environment.remove("DISPLAY");
        sway.setProcessEnvironment(environment);
        sway.setStandardOutputFile(home.filePath("sway.log"));
        sway.setProcessChannelMode(QProcess::MergedChannels);
        QFile config(home.filePath("sway.config"));
        config.open(QIODevice::WriteOnly);
        config.write("xwayland disable\n");
        config.close();
        sway.start("sway", {"-c", config.fileName()});
        QString socket;
        const QString ipc = QStringLiteral("sway-ipc.%1.%2.sock").arg(::getuid()).arg(sway.processId());
        test::waitUntil(
            [&] {
                for (const QString& name : QDir(runtime).entryList({"wayland-*"}, QDir::System | QDir::Files)) {
                    if (!name.endsWith(".lock") && !before.contains(name)) {
                        socket = name;
                    }
                }
                return !socket.isEmpty() && QFile::exists(runtime + "/" + ipc);
            },
            kDeadline);
        if (socket.isEmpty()) {
            QFile log(home.filePath("sway.log"));
            log.open(QIODevice::ReadOnly);
            skipped = "sway did not start headless here: " + log.readAll().right(1500).toStdString();
            return;
        }
        // Kivo as the session starts it: a Wayland session with sway's variables and no X display.
        qputenv("WAYLAND_DISPLAY", socket.toUtf8());
        qputenv("SWAYSOCK", (runtime + "/" + ipc).toUtf8());
        qputenv("XDG_SESSION_TYPE", "wayland");
        qunsetenv("DISPLAY");
        keyboard = std::make_unique<SeatKeyboard>();
        platform = LinuxBrowserPlatform::create();
        defaults = std::make_unique<FileDefaultsStore>(home.filePath("settings"));
        store = std::make_unique<BlockRuleStore>(*defaults, "Default", clock);
        // Each blocked page has a redirect address of its own, so that where each went is plain.
        store->setGroups({group("/blocked/behind", "/landing/behind"), group("/blocked/front", "/landing/front")});
    }
    BlockRuleGroup group(const std::string& blocked, const std::string& target) const {
        BlockRuleGroup group;
        group.id = Uuid::random();
        group.name = target;
        group.isEnabled = true;
        group.schedule = BlockSchedule::always();
        group.redirectURL = Url::parse(server.url(target));
        group.appendsQueryParameters = false;
        BlockRule rule;
        rule.id = Uuid::random();
        rule.pattern = "127.0.0.1:" + std::to_string(server.port()) + blocked + "*";
        rule.isEnabled = true;
        group.rules = {rule};
        return group;
    }
    ~Session() {
        for (auto& [id, process] : browsers) {
            process->kill();
            process->waitForFinished(5000);
        }
        sway.terminate();
        if (!sway.waitForFinished(5000)) {
            sway.kill();
            sway.waitForFinished(5000);
        }
    }

    QStringList arguments(const std::string& bundleId, const std::string& url) const {
        const QString profile = home.filePath(QString::fromStdString(bundleId));
        if (bundleId == kChrome) {
            return {"--ozone-platform=wayland", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--no-default-browser-check", "--password-store=basic", "--disable-background-networking",
                    "--force-renderer-accessibility", "--user-data-dir=" + profile, "--new-window",
                    QString::fromStdString(url)};
        }
        return {"--profile", profile, "--new-window", QString::fromStdString(url)};
    }
    // A window of the browser showing `url`, native on sway; the first starts the browser.
    void openWindow(const std::string& bundleId, const std::string& url) {
        const QString program = bundleId == kChrome ? "chromium" : "firefox-esr";
        if (bundleId == kFirefox && !browsers.count(bundleId)) {
            const QString profile = home.filePath(QString::fromStdString(bundleId));
            QDir().mkpath(profile);
            QFile prefs(profile + "/user.js");
            prefs.open(QIODevice::WriteOnly);
            prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                        "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                        "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                        "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n");
        }
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MOZ_ENABLE_WAYLAND", "1");
        process->setProcessEnvironment(environment);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(home.filePath(QString::fromStdString(bundleId + ".log")),
                                      QIODevice::Append);
        process->start(program, arguments(bundleId, url));
        process->waitForStarted(5000);
        if (!browsers.count(bundleId)) {
            browsers[bundleId] = std::move(process);
        } else {
            process->waitForFinished(10000); // hands the window to the running browser and ends
        }
    }
    std::vector<std::string> shown(const std::string& bundleId) {
        auto& tree = platform->tree();
        std::vector<std::string> pages;
        for (const auto& app : platform->ports().workspace.runningApplications(bundleId)) {
            const auto more =
                AccessibilityBrowserBridge::collectWebAreaURLs(tree, tree.applicationElement(app.processId));
            pages.insert(pages.end(), more.begin(), more.end());
        }
        return pages;
    }
    bool shows(const std::string& bundleId, const std::string& url) {
        const auto pages = shown(bundleId);
        return std::any_of(pages.begin(), pages.end(),
                           [&](const std::string& s) { return AddressText::sameAddress(s, url); });
    }
    // Asks sway to focus the browser's window that shows `title` in its title.
    void focus(const std::string& appId) {
        QProcess::execute("swaymsg", {QString::fromStdString("[app_id=\"" + appId + "\"] focus")});
    }
};

Session* session = nullptr;

class SwaySession : public ::testing::Environment {
public:
    void SetUp() override {
        session = new Session();
        if (!session->skipped.empty()) {
            // ctest's skip: this machine cannot run the session at all.
            std::printf("SKIPPED: %s\n", session->skipped.c_str());
            std::fflush(stdout);
            delete session;
            std::_Exit(77);
        }
    }
    // The session stays until the process ends: a worker may still be finishing a call into its ports.
    void TearDown() override {}
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SwaySession);

struct Case {
    const char* name;
    std::string bundleId;
    std::string appId;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class SwayBrowsersTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(session->keyboard->ready()) << "no keyboard could be added to sway's seat";
    }
    std::string page(const std::string& path) const { return session->server.url(path + "-" + GetParam().name); }
    std::string other() const { return GetParam().bundleId == kChrome ? kFirefox : kChrome; }
    std::string otherAppId() const { return GetParam().bundleId == kChrome ? "firefox-esr" : "chromium"; }
};

TEST_P(SwayBrowsersTest, BlockedPagesAreRedirectedInFrontAndOnceTheirWindowComesForwardAndNoKeyGoesElsewhere) {
    const std::string id = GetParam().bundleId;
    const std::string recorder = page("/keys/recorder");
    const std::string behind = page("/blocked/behind");
    const std::string front = page("/blocked/front");
    // Another browser's page that records every key it gets in front, and the browser under test behind it
    // with a page that is blocked.
    session->openWindow(id, behind);
    ASSERT_TRUE(test::waitUntil([&] { return session->shows(id, behind); }, kDeadline))
        << id << " shows no page natively on sway";
    session->openWindow(other(), recorder);
    ASSERT_TRUE(test::waitUntil([&] { return session->shows(other(), recorder); }, kDeadline));
    session->focus(otherAppId());

    BrowserMonitor monitor(session->platform->ports(), session->clock, session->timers);
    monitor.start([] { return session->store->groups(); }, nullptr);

    // The window behind is brought forward and redirected; the recorder in front got nothing.
    EXPECT_TRUE(test::waitUntil(
        [&] { return session->shows(id, session->server.url("/landing/behind")); }, kDeadline))
        << "the page behind was not redirected; shown: " << testing::PrintToString(session->shown(id));
    EXPECT_FALSE(session->shows(id, behind));

    // A blocked page opened in front goes to exactly its redirect address.
    session->openWindow(id, front);
    EXPECT_TRUE(test::waitUntil([&] { return session->shows(id, session->server.url("/landing/front")); },
                                kDeadline))
        << "the page in front was not redirected; shown: " << testing::PrintToString(session->shown(id));
    EXPECT_FALSE(session->shows(id, front));
    EXPECT_EQ(session->server.keysReceived(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(NativeBrowsers, SwayBrowsersTest,
                         ::testing::Values(Case{"firefox", kFirefox, "firefox-esr"},
                                           Case{"chromium", kChrome, "chromium"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kivo
