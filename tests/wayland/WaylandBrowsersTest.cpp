// Native Wayland browsers on a headless compositor started here (no X display at all; sway, KWin or GNOME
// Shell, as KIVO_TEST_COMPOSITOR says), redirected through the compositor's window list and its way of
// typing, or on GNOME through the frames' active state and mutter's remote desktop. KWin and GNOME type
// through the user's layout: they run with a US and a German layout, the German one active. Runs as an
// ordinary user: sway refuses root.
#include "../integration/PageServer.h"
#include "HeadlessCompositor.h"

#include "app/rules/BlockRuleStore.h"
#include "browser-monitor/AccessibilityBrowserBridge.h"
#include "browser-monitor/AddressText.h"
#include "browser-monitor/BrowserMonitor.h"
#include "core/QtTimerFactory.h"
#include "core/SystemClock.h"
#include "platform/linux/LinuxAccessibilityTree.h"
#include "platform/linux/LinuxBrowserPlatform.h"
#include "settings/FileDefaultsStore.h"
#include "support/IBusEngineProperty.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

namespace kivo {
namespace {

using namespace std::chrono_literals;

const std::string kChrome = "com.google.Chrome";
const std::string kFirefox = "org.mozilla.firefox";
// With KIVO_TEST_INPUT_METHOD=fcitx5, sway or KWin starts Fcitx 5 as its input method, as a session has it
// (no module named for the browsers): pinyin after the keyboard in its group, one input state for all
// windows. Without its IBus front end, which would also answer for IBus: only the compositor leads to it.
test::HeadlessCompositor::InputMethod compositorInputMethod() {
    if (qEnvironmentVariable("KIVO_TEST_INPUT_METHOD") != "fcitx5") {
        return {};
    }
    return {
        "fcitx5 --disable=ibusfrontend",
        {{"fcitx5/profile", "[Groups/0]\nName=Default\nDefault "
                            "Layout=us\nDefaultIM=pinyin\n[Groups/0/Items/0]\nName=keyboard-us\n"
                            "Layout=\n[Groups/0/Items/1]\nName=pinyin\nLayout=\n[GroupOrder]\n0=Default\n"},
         {"fcitx5/config", "[Behavior]\nShareInputState=All\n"}}};
}

// Room for one redirect that ran out of time on a busy machine and the one after its failure hold.
constexpr auto kDeadline =
    2 * (AccessibilityBrowserBridge::kKeystrokeDeadline + AccessibilityBrowserBridge::kFailureHold);

struct Session {
    test::PageServer server;
    QTemporaryDir home;
    std::string skipped; // why the session could not be made
    // Its session's LockedHint the tests set.
    std::unique_ptr<test::StandInLoginManager> loginManager = std::make_unique<test::StandInLoginManager>();
    // On GNOME with KIVO_TEST_SHELL_EXTENSION set, Kivo's shell extension is enabled and tells the front
    // window.
    // With KIVO_TEST_INPUT_SOURCE naming an IBus engine, that engine's source is active after the German
    // one, whose layout it keeps; with the compositor's Fcitx, the US layout only.
    test::HeadlessCompositor compositor{
        test::HeadlessCompositor::fromEnvironment(),
        home.path(),
        qEnvironmentVariableIsSet("KIVO_TEST_INPUT_SOURCE")
            ? "de,ibus:" + qEnvironmentVariable("KIVO_TEST_INPUT_SOURCE")
        : qEnvironmentVariableIsSet("KIVO_TEST_INPUT_METHOD") ? QString("us")
                                                              : QString("us,de"),
        qEnvironmentVariableIsSet("KIVO_TEST_SHELL_EXTENSION") ? QStringList{KIVO_GNOME_SHIELD_EXTENSION}
                                                               : QStringList{},
        1,
        compositorInputMethod()};
    std::unique_ptr<LinuxBrowserPlatform> platform;
    SystemClock clock;
    QtTimerFactory timers;
    std::unique_ptr<FileDefaultsStore> defaults;
    std::unique_ptr<BlockRuleStore> store;
    std::map<std::string, std::unique_ptr<QProcess>> browsers;

    Session() {
        skipped = !loginManager->isUp() ? "the stand-in login manager did not start" : compositor.failure();
        if (!skipped.empty()) {
            return;
        }
        platform = LinuxBrowserPlatform::create();
        defaults = std::make_unique<FileDefaultsStore>(home.filePath("settings"));
        store = std::make_unique<BlockRuleStore>(*defaults, "Default", clock);
        // Each blocked page has a redirect address of its own, so that where each went is plain.
        store->setGroups(
            {group("/blocked/behind", "/landing/behind"), group("/blocked/front", "/landing/front"),
             group("/blocked/locked", "/landing/locked"), group("/blocked/layout", "/landing/@kivo/~user")});
    }
    bool setLocked(bool locked) {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1/session/c7",
                                           "org.freedesktop.login1.Session", "SetLockedHint");
        call << locked;
        return QDBusConnection::systemBus().call(call, QDBus::Block, 5000).type() ==
               QDBusMessage::ReplyMessage;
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
    ~Session() { stopAll(); }
    // Everything the session started ends; the platform stays, since a worker may still be finishing a
    // call into its ports.
    void stopAll() {
        for (auto& [id, process] : browsers) {
            process->kill();
            process->waitForFinished(5000);
        }
        compositor.stop();
        loginManager.reset();
    }

    QStringList arguments(const std::string& bundleId, const std::string& url) const {
        const QString profile = home.filePath(QString::fromStdString(bundleId));
        if (bundleId == kChrome) {
            return test::chromiumWaylandArguments() + QStringList{"--no-sandbox",
                                                                  "--disable-gpu",
                                                                  "--no-first-run",
                                                                  "--no-default-browser-check",
                                                                  "--password-store=basic",
                                                                  "--disable-background-networking",
                                                                  "--force-renderer-accessibility",
                                                                  "--user-data-dir=" + profile,
                                                                  "--new-window",
                                                                  QString::fromStdString(url)};
        }
        return {"--profile", profile, "--new-window", QString::fromStdString(url)};
    }
    // A window of the browser showing `url`, native on the compositor; the first starts the browser.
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
    // Whether a window of the browser is the active one, as its frame says.
    bool inFront(const std::string& bundleId) {
        for (const auto& app : platform->ports().workspace.runningApplications(bundleId)) {
            if (platform->tree().activeFrameTitle(app.processId)) {
                return true;
            }
        }
        return false;
    }
    // Brings a window of the browser forward: through the compositor, or on GNOME, whose compositor lets
    // no client do it, as the user does, with Alt+Tab (whose Alt the window in front sees).
    bool bringForward(const std::string& bundleId, const std::string& appId) {
        if (compositor.activatesWindows()) {
            return test::HeadlessCompositor::focus(appId);
        }
        return compositor.switchUntil([&] { return inFront(bundleId); });
    }
    // The keys pages got, but the Alt of the test's own Alt+Tab.
    std::vector<std::string> keysTyped() const {
        std::vector<std::string> keys;
        for (const auto& key : server.keysReceived()) {
            if (key != "Alt") {
                keys.push_back(key);
            }
        }
        return keys;
    }
    bool shows(const std::string& bundleId, const std::string& url) {
        const auto pages = shown(bundleId);
        return std::any_of(pages.begin(), pages.end(),
                           [&](const std::string& s) { return AddressText::sameAddress(s, url); });
    }
};

Session* session = nullptr;

class CompositorSession : public ::testing::Environment {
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
    void TearDown() override { session->stopAll(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new CompositorSession);

struct Case {
    const char* name;
    std::string bundleId;
    std::string appId;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class WaylandBrowsersTest : public ::testing::TestWithParam<Case> {
protected:
    // The compositor's windows, for a failure's message.
    static std::string windows() {
        auto list = CompositorWindows::connect({});
        std::string text;
        for (const auto& w : list ? list->toplevels() : std::vector<CompositorWindows::Toplevel>{}) {
            text += w.appId + " (" + std::to_string(w.processId) + (w.activated ? ", active" : "") + ") ";
        }
        return text;
    }
    void SetUp() override {}
    std::string page(const std::string& path) const {
        return session->server.url(path + "-" + GetParam().name);
    }
    std::string other() const { return GetParam().bundleId == kChrome ? kFirefox : kChrome; }
    std::string otherAppId() const { return GetParam().bundleId == kChrome ? "firefox-esr" : "chromium"; }
};

TEST_P(WaylandBrowsersTest,
       BlockedPagesAreRedirectedInFrontAndOnceTheirWindowComesForwardAndNoKeyGoesElsewhere) {
    const std::string id = GetParam().bundleId;
    const std::string recorder = page("/keys/recorder");
    const std::string behind = page("/blocked/behind");
    const std::string front = page("/blocked/front");
    // Another browser's page that records every key it gets in front, and the browser under test behind it
    // with a page that is blocked.
    session->openWindow(id, behind);
    ASSERT_TRUE(test::waitUntil([&] { return session->shows(id, behind); }, kDeadline))
        << id << " shows no page natively on " << session->compositor.name() << "; windows: " << windows();
    session->openWindow(other(), recorder);
    ASSERT_TRUE(test::waitUntil([&] { return session->shows(other(), recorder); }, kDeadline));
    ASSERT_TRUE(session->bringForward(other(), otherAppId()));

    BrowserMonitor monitor(session->platform->ports(), session->clock, session->timers);
    int passes = 0;
    QObject::connect(&monitor, &BrowserMonitor::passFinished, [&] { ++passes; });
    monitor.start([] { return session->store->groups(); }, nullptr);

    // The window behind is brought forward (by the user, where the compositor lets Kivo not do it, once
    // Kivo has seen the page) and redirected; the recorder in front got nothing.
    if (!session->compositor.activatesWindows()) {
        ASSERT_TRUE(test::waitUntil([&] { return passes >= 3; }, kDeadline));
        ASSERT_TRUE(session->bringForward(id, GetParam().appId));
    }
    EXPECT_TRUE(test::waitUntil([&] { return session->shows(id, session->server.url("/landing/behind")); },
                                kDeadline))
        << "the page behind was not redirected; shown: " << testing::PrintToString(session->shown(id));
    EXPECT_FALSE(session->shows(id, behind));

    // A blocked page opened in front goes to exactly its redirect address.
    session->openWindow(id, front);
    EXPECT_TRUE(
        test::waitUntil([&] { return session->shows(id, session->server.url("/landing/front")); }, kDeadline))
        << "the page in front was not redirected; shown: " << testing::PrintToString(session->shown(id));
    EXPECT_FALSE(session->shows(id, front));
    EXPECT_EQ(session->keysTyped(), std::vector<std::string>{});
    // GNOME shows its remote desktop indicator while a session is open: Kivo's closed after each redirect
    // (the test's own keyboard stays).
    if (!session->compositor.activatesWindows()) {
        EXPECT_TRUE(
            test::waitUntil([] { return test::HeadlessCompositor::remoteDesktopSessions() == 1; }, 10s))
            << test::HeadlessCompositor::remoteDesktopSessions() << " remote desktop sessions are open";
    }
}

TEST_P(WaylandBrowsersTest, NothingIsTypedWhileTheSessionIsLockedAndTheRedirectComesOnceItIsUnlocked) {
    const std::string id = GetParam().bundleId;
    const std::string blocked = page("/blocked/locked");
    const std::string landing = session->server.url("/landing/locked");
    ASSERT_TRUE(session->setLocked(true)) << "the stand-in login manager did not answer";
    BrowserMonitor monitor(session->platform->ports(), session->clock, session->timers);
    int passes = 0;
    QObject::connect(&monitor, &BrowserMonitor::passFinished, [&] { ++passes; });
    monitor.start([] { return session->store->groups(); }, nullptr);
    session->openWindow(id, blocked);
    ASSERT_TRUE(test::waitUntil([&] { return session->shows(id, blocked); }, kDeadline));
    // Passes that read the page go by, and it stays: no key went out.
    const int seen = passes;
    ASSERT_TRUE(test::waitUntil([&] { return passes >= seen + 3; }, kDeadline));
    EXPECT_TRUE(session->shows(id, blocked));
    EXPECT_FALSE(session->shows(id, landing));
    EXPECT_EQ(session->keysTyped(), std::vector<std::string>{});

    ASSERT_TRUE(session->setLocked(false));
    EXPECT_TRUE(test::waitUntil([&] { return session->shows(id, landing); }, kDeadline))
        << "not redirected after the session was unlocked";
}

TEST_P(WaylandBrowsersTest, AnAddressWithCharactersTheLayoutTypesWithAltGrIsTypedExactly) {
    const std::string id = GetParam().bundleId;
    const std::string blocked = page("/blocked/layout");
    BrowserMonitor monitor(session->platform->ports(), session->clock, session->timers);
    monitor.start([] { return session->store->groups(); }, nullptr);
    session->openWindow(id, blocked);
    EXPECT_TRUE(test::waitUntil(
        [&] { return session->shows(id, session->server.url("/landing/@kivo/~user")); }, kDeadline))
        << "not redirected; shown: " << testing::PrintToString(session->shown(id));
}

// GNOME Shell's IBus daemon, found by the address file it writes for the compositor's display.
class ShellIBus {
public:
    bool connected() {
        if (QDBusConnection("kivo-test-shell-ibus").isConnected()) {
            return true;
        }
        QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ibus/bus", QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.fileName().endsWith("-" + qEnvironmentVariable("WAYLAND_DISPLAY")) ||
                !file.open(QIODevice::ReadOnly)) {
                continue;
            }
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("IBUS_ADDRESS=")) {
                    address_ = QString::fromUtf8(line.mid(13));
                }
            }
        }
        QDBusConnection::disconnectFromBus("kivo-test-shell-ibus");
        return !address_.isEmpty() &&
               QDBusConnection::connectToBus(address_, "kivo-test-shell-ibus").isConnected();
    }
    std::string engine() {
        QProcess ibus;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("IBUS_ADDRESS", address_);
        ibus.setProcessEnvironment(environment);
        ibus.start("ibus", {"engine"});
        ibus.waitForFinished(10000);
        return QString::fromUtf8(ibus.readAllStandardOutput()).trimmed().toStdString();
    }
    // As the shell's menu does when the user picks an item.
    bool activate(const QString& key, uint state) {
        return test::activateIBusEngineProperty(QDBusConnection("kivo-test-shell-ibus"), key, state);
    }

private:
    QString address_;
};

// The engines the input method tests run, each in its converting mode: the keys that make a field in front
// show the converted text, and the key that takes back a composition left by a lost key (none: hangul takes
// Escape for a switch to Latin input).
struct SourceEngine {
    std::string engine;
    QString mode; // the IBus property that selects the mode, as the shell's menu does
    std::vector<int> keys;
    std::string shows;
    int cancel = KEY_ESC;
};
const SourceEngine kSourceEngines[] = {
    // Mozc keeps the layout of the source before it; "nihongo" and Return make "にほんご".
    {"mozc-jp",
     "InputMode.Hiragana",
     {KEY_N, KEY_I, KEY_H, KEY_O, KEY_N, KEY_G, KEY_O, KEY_ENTER},
     "\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93\xE3\x81\x94"},
    // Hangul brings a Korean layout of its own; "gksrmf" makes "한글", which Return commits.
    {"hangul",
     "InputMode",
     {KEY_G, KEY_K, KEY_S, KEY_R, KEY_M, KEY_F, KEY_ENTER},
     "\xED\x95\x9C\xEA\xB8\x80",
     0},
    // Fcitx 5's pinyin: "nihao" and Space make "你好".
    {"pinyin", {}, {KEY_N, KEY_I, KEY_H, KEY_A, KEY_O, KEY_SPACE}, "\xE4\xBD\xA0\xE5\xA5\xBD"},
};
const SourceEngine* sourceEngine(const std::string& name) {
    const auto found = std::find_if(std::begin(kSourceEngines), std::end(kSourceEngines),
                                    [&](const auto& known) { return known.engine == name; });
    return found == std::end(kSourceEngines) ? nullptr : &*found;
}

// Brings Firefox's window with the "/field" page at `path` forward, as the user does, and waits for its
// field to have the focus.
bool fieldInFront(const std::string& path) {
    const auto front = [&] {
        for (const auto& app : session->platform->ports().workspace.runningApplications(kFirefox)) {
            const auto title = session->platform->tree().activeFrameTitle(app.processId);
            if (title && title->find(path) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    return session->compositor.switchUntil(front) &&
           test::waitUntil([&] { return session->server.fieldFocused(path); }, kDeadline);
}

// The engine in its mode: once the field of the "/field" page at `path` in front has the focus, its keys
// typed as the user does make the field show the converted text (Firefox's keys go through the input
// method). A key typed while the engine is still starting for the field can be lost: the field is emptied
// and the keys typed again then, up to three times in all. `select` puts the engine in the mode first.
::testing::AssertionResult typesInMode(const SourceEngine& engine, const std::string& path,
                                       const std::function<bool()>& select = {}) {
    if (!test::waitUntil([&] { return session->server.fieldFocused(path); }, kDeadline)) {
        return ::testing::AssertionFailure() << "the field did not get the focus";
    }
    std::string text;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (select && !select()) {
            return ::testing::AssertionFailure() << "the mode could not be selected";
        }
        for (const auto key : engine.keys) {
            session->compositor.tap({static_cast<std::uint32_t>(key)});
        }
        if (test::waitUntil([&] { return session->server.fieldText(path) == engine.shows; }, 5s)) {
            return ::testing::AssertionSuccess();
        }
        // A composition taken back, then Backspace for each character: a key with a modifier (Ctrl+A) may
        // come back from the input method without it.
        text = session->server.fieldText(path);
        if (engine.cancel) {
            session->compositor.tap({static_cast<std::uint32_t>(engine.cancel)});
        }
        for (qsizetype i = 0; i < QString::fromStdString(text).size(); ++i) {
            session->compositor.tap({KEY_BACKSPACE});
        }
        test::waitUntil([&] { return session->server.fieldText(path).empty(); }, kDeadline);
    }
    return ::testing::AssertionFailure()
           << "the field shows \"" << text << "\", not \"" << engine.shows << "\"";
}

// With Kivo's monitor running, a blocked page opened in each browser in turn lands exactly on its redirect
// page; `tag` keeps the test's pages apart.
void redirectsABlockedPageInEachBrowser(const std::string& tag) {
    BrowserMonitor monitor(session->platform->ports(), session->clock, session->timers);
    monitor.start([] { return session->store->groups(); }, nullptr);
    for (const auto& id : {kFirefox, kChrome}) {
        SCOPED_TRACE(id);
        const std::string blocked = session->server.url("/blocked/front-" + tag + "-" + id + "?q=aa//0.0.1");
        session->openWindow(id, blocked);
        EXPECT_TRUE(test::waitUntil([&] { return session->shows(id, session->server.url("/landing/front")); },
                                    kDeadline))
            << "not redirected; shown: " << testing::PrintToString(session->shown(id));
        EXPECT_FALSE(session->shows(id, blocked));
    }
}

// The compositor's Fcitx 5, through its controller; it ends with the test. A call never starts Fcitx: one
// the bus started (with no Wayland display to serve) would stand in the way of the compositor's.
class CompositorFcitx {
public:
    ~CompositorFcitx() { call("Exit"); }
    std::optional<QVariant> call(const QString& method, const QVariantList& arguments = {}) {
        auto message = QDBusMessage::createMethodCall("org.fcitx.Fcitx5", "/controller",
                                                      "org.fcitx.Fcitx.Controller1", method);
        message.setArguments(arguments);
        message.setAutoStartService(false);
        const auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return std::nullopt;
        }
        return reply.arguments().value(0);
    }
    // The engine, and whether it is active (pinyin's Chinese mode), of the input state all windows share.
    std::string engine() { return call("CurrentInputMethod").value_or(QVariant()).toString().toStdString(); }
    bool active() { return call("State").value_or(QVariant()).toInt() == 2; }
    std::string debugInfo() { return call("DebugInfo").value_or(QVariant()).toString().toStdString(); }
};

// GNOME's current input source is the IBus engine KIVO_TEST_INPUT_SOURCE names, in its converting mode,
// after a German source: mozc keeps the German layout, hangul brings its own. Each browser's blocked page
// in front lands on exactly its address, no key reaches another window, and the engine and its mode are
// the user's afterwards.
TEST(WaylandInputSourceTest, ABlockedPageInEachBrowserLandsExactlyAndTheEngineKeepsItsMode) {
    const auto name = qEnvironmentVariable("KIVO_TEST_INPUT_SOURCE").toStdString();
    const SourceEngine* engine = name == "pinyin" ? nullptr : sourceEngine(name);
    if (!engine) {
        GTEST_SKIP()
            << "runs with KIVO_TEST_INPUT_SOURCE naming mozc-jp or hangul (browsers.wayland.gnome.ibus*)";
    }
    // With KIVO_TEST_BESIDE_FCITX set, the user's Fcitx 5 runs too, its IBus front end off: the shell still
    // hands its keys to IBus.
    QTemporaryDir fcitxConfig;
    QProcess besideFcitx;
    std::optional<CompositorFcitx> fcitx;
    if (qEnvironmentVariableIsSet("KIVO_TEST_BESIDE_FCITX")) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", fcitxConfig.path());
        besideFcitx.setProcessEnvironment(environment);
        besideFcitx.setStandardOutputFile(session->home.filePath("fcitx5.log"));
        besideFcitx.setProcessChannelMode(QProcess::MergedChannels);
        besideFcitx.start("fcitx5", {"--disable=ibusfrontend"});
        fcitx.emplace();
        ASSERT_TRUE(test::waitUntil([&] { return fcitx->call("State").has_value(); }, kDeadline))
            << "Fcitx 5 did not come up on the session bus";
    }
    ShellIBus ibus;
    ASSERT_TRUE(test::waitUntil([&] { return ibus.connected() && ibus.engine() == name; }, kDeadline))
        << "GNOME Shell's IBus did not select " << name << "; engine: " << ibus.engine();
    session->openWindow(kFirefox, session->server.url("/field/before"));
    ASSERT_TRUE(fieldInFront("/field/before"));
    ASSERT_TRUE(typesInMode(*engine, "/field/before", [&] { return ibus.activate(engine->mode, 1); }));

    redirectsABlockedPageInEachBrowser("ibus");
    // The field behind got no key.
    EXPECT_EQ(session->server.fieldText("/field/before"), engine->shows);

    // The engine is given back right after Return, a moment after the new page may show.
    EXPECT_TRUE(test::waitUntil([&] { return ibus.engine() == name; }, kDeadline)) << ibus.engine();
    session->openWindow(kFirefox, session->server.url("/field/after"));
    ASSERT_TRUE(fieldInFront("/field/after"));
    EXPECT_TRUE(typesInMode(*engine, "/field/after")) << "the mode did not stay";
}

// Fcitx 5 as the compositor's input method (KIVO_TEST_INPUT_METHOD=fcitx5), pinyin in its Chinese mode: each
// browser's blocked page in front lands on exactly its address, the field behind gets no key, and Fcitx's
// engine and mode are the user's afterwards.
TEST(WaylandCompositorInputMethodTest, ABlockedPageInEachBrowserLandsExactlyAndFcitxKeepsItsMode) {
    const SourceEngine& kPinyin = *sourceEngine("pinyin");
    if (qEnvironmentVariable("KIVO_TEST_INPUT_METHOD") != "fcitx5") {
        GTEST_SKIP() << "runs with KIVO_TEST_INPUT_METHOD=fcitx5 (browsers.wayland.<compositor>.fcitx)";
    }
    for (const char* name : {"GTK_IM_MODULE", "QT_IM_MODULE", "XMODIFIERS"}) {
        qunsetenv(name);
    }
    CompositorFcitx fcitx;
    ASSERT_TRUE(test::waitUntil([&] { return fcitx.call("State").has_value(); }, kDeadline))
        << "Fcitx 5 did not come up on the session bus";
    session->openWindow(kFirefox, session->server.url("/field/before"));
    ASSERT_TRUE(test::waitUntil([&] { return session->server.fieldFocused("/field/before"); }, kDeadline));
    ASSERT_TRUE(
        test::waitUntil([&] { return fcitx.debugInfo().find("focus:1") != std::string::npos; }, kDeadline))
        << "the field's input context did not reach Fcitx: " << fcitx.debugInfo();
    ASSERT_TRUE(fcitx.call("SetCurrentIM", {QString("pinyin")}));
    ASSERT_TRUE(typesInMode(kPinyin, "/field/before"));
    ASSERT_EQ(fcitx.engine(), "pinyin");
    ASSERT_TRUE(fcitx.active());

    redirectsABlockedPageInEachBrowser("fcitx");
    EXPECT_EQ(session->server.fieldText("/field/before"), kPinyin.shows);

    // The engine and its mode are given back right after Return, a moment after the new page may show.
    EXPECT_TRUE(test::waitUntil([&] { return fcitx.engine() == "pinyin" && fcitx.active(); }, kDeadline))
        << fcitx.engine() << (fcitx.active() ? " active" : " inactive");
    session->openWindow(kFirefox, session->server.url("/field/after"));
    EXPECT_TRUE(typesInMode(kPinyin, "/field/after")) << "the mode did not stay";
}

INSTANTIATE_TEST_SUITE_P(NativeBrowsers, WaylandBrowsersTest,
                         ::testing::Values(Case{"firefox", kFirefox, "firefox-esr"},
                                           Case{"chromium", kChrome, "chromium"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kivo
