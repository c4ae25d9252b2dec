/*
 * Tests for AccessibilityPermissionFlow, built on a simulated desktop's tree and settings, an
 * in-memory defaults store and, in the last two tests, a simulated shell extension. The flow shows
 * at most one browser's prompt and signals each time that prompt appears or goes. Grant, dismiss,
 * suppress, a change in trust or a fresh extension answer can each end it. Suppress stores the
 * bundle ID in a JSON array under kKey, and that browser is never prompted again. Requests made
 * before trust or the extension has a settled answer wait for that answer.
 */
#include "browser-monitor/AccessibilityPermissionFlow.h"
#include "SimulatedDesktop.h"
#include "platform/simulated/SimulatedShellExtension.h"
#include "settings/MemoryDefaultsStore.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

const std::string kFirefox = "org.mozilla.firefox";
const std::string kDuck = "com.duckduckgo.macos.browser";
// Defaults key whose value must be a JSON array of bundle-ID strings; any other shape reads as an
// empty set.
constexpr const char* kKey = "accessibilityPromptSuppressedBundleIds";

class AccessibilityPermissionFlowTest : public ::testing::Test {
protected:
    AccessibilityPermissionFlowTest() {
        // The body runs after the members are built, so flow exists before trust turns false;
        // every test starts untrusted.
        d.world.setTrusted(false);
        QObject::connect(&flow, &AccessibilityPermissionFlow::promptingBrowserChanged,
                         [this] { ++notifications; });
    }
    test::SimulatedDesktop d;
    MemoryDefaultsStore defaults;
    // Declared after d and defaults, which it is built from, so it is constructed after them and
    // destroyed before them.
    AccessibilityPermissionFlow flow{d.tree, d.settings, defaults};
    int notifications = 0;
};

TEST_F(AccessibilityPermissionFlowTest, TrustedNeverPrompts) {
    d.world.setTrusted(true);
    flow.requestPrompt(kFirefox, "Firefox");
    EXPECT_FALSE(flow.promptingBrowser());
    EXPECT_EQ(notifications, 0);
}

TEST_F(AccessibilityPermissionFlowTest, OnePromptAtATimeAndRepeatsDoNotNotify) {
    flow.requestPrompt(kDuck, "DuckDuckGo");
    flow.requestPrompt(kFirefox, "Firefox");
    flow.requestPrompt(kDuck, "DuckDuckGo");
    EXPECT_EQ(flow.promptingBrowser(), (PromptingBrowser{kDuck, "DuckDuckGo"}));
    // Only the first request shows. Firefox's request is dropped, not queued, since nothing shows
    // after the dismiss, and the repeated DuckDuckGo request sends no signal.
    EXPECT_EQ(notifications, 1);
    flow.dismiss();
    EXPECT_FALSE(flow.promptingBrowser());
    flow.requestPrompt(kDuck, "DuckDuckGo"); // dismissing does not suppress
    EXPECT_TRUE(flow.promptingBrowser());
    // Three signals: the first prompt appearing, its dismissal, and the new prompt.
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(defaults.writeCount(), 0);
}

TEST_F(AccessibilityPermissionFlowTest, GrantOpensTheSettingsAndCloses) {
    flow.grant(); // idle: still opens nothing harmful, changes nothing
    EXPECT_EQ(notifications, 0);
    flow.requestPrompt(kFirefox, "Firefox");
    flow.grant();
    EXPECT_FALSE(flow.promptingBrowser());
    // Two opens, because the idle grant opened the settings too. Two signals: the prompt appearing
    // and the grant closing it.
    EXPECT_EQ(d.world.callCounts().settingsOpens, 2);
    EXPECT_EQ(notifications, 2);
}

TEST_F(AccessibilityPermissionFlowTest, AnAnswerStillBeingFoundOutWaitsAndAccessTurnedOnEndsThePrompt) {
    struct Case {
        const char* name;
        bool settledAtRequest;
        bool trustedThen; // what the tree learns next
        std::optional<PromptingBrowser> prompt;
    } cases[] = {
        {"found out untrusted: the first browser asked about", false, false,
         PromptingBrowser{kFirefox, "Firefox"}},
        {"found out trusted: nothing is asked", false, true, std::nullopt},
        {"turned on while the prompt shows: it closes", true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.world.setTrusted(false);
        d.world.setTrustSettled(c.settledAtRequest);
        // Each case builds a fresh flow on the shared desktop after setting trust and settledness,
        // so its first reading is the one chosen here.
        AccessibilityPermissionFlow f{d.tree, d.settings, defaults};
        f.requestPrompt(kFirefox, "Firefox");
        f.requestPrompt(kDuck, "DuckDuckGo");
        // While the answer is unsettled, neither request shows anything. In the first case, once
        // the answer settles untrusted, only Firefox, the first one asked, is shown.
        EXPECT_EQ(f.promptingBrowser().has_value(), c.settledAtRequest);
        d.world.setTrusted(c.trustedThen);
        d.world.setTrustSettled(true);
        EXPECT_EQ(f.promptingBrowser(), c.prompt);
    }
    d.world.setTrusted(true); // the flows have gone: none of them is told
}

TEST_F(AccessibilityPermissionFlowTest, SuppressStoresTheBrowserOnceAndOnlyItStaysQuiet) {
    flow.suppress(); // nothing prompting: nothing written
    EXPECT_EQ(defaults.writeCount(), 0);
    for (int i = 0; i < 3; ++i) {
        flow.requestPrompt(kFirefox, "Firefox");
        flow.suppress();
    }
    EXPECT_EQ(defaults.value(kKey), nlohmann::json::array({kFirefox}));
    EXPECT_EQ(defaults.writeCount(), 1); // later requests for Firefox never prompt, so never suppress
    flow.requestPrompt(kFirefox, "Firefox");
    EXPECT_FALSE(flow.promptingBrowser());
    flow.requestPrompt(kDuck, "DuckDuckGo");
    EXPECT_EQ(flow.promptingBrowser(), (PromptingBrowser{kDuck, "DuckDuckGo"}));
    flow.suppress();
    // The second suppress adds DuckDuckGo to the stored set and keeps Firefox.
    EXPECT_EQ(flow.suppressedBundleIds(), (std::set<std::string>{kFirefox, kDuck}));
}

TEST_F(AccessibilityPermissionFlowTest,
       ACorruptStoredValueCountsAsEmptyAndIsReplacedWholeOnlyAtTheNextSuppress) {
    // Three bad shapes: an array holding a non-string, a bare string, and an object.
    const nlohmann::json corrupt[] = {nlohmann::json::array({kFirefox, 42}),
                                      nlohmann::json("org.mozilla.firefox"),
                                      nlohmann::json::object({{"a", 1}})};
    for (const auto& value : corrupt) {
        SCOPED_TRACE(value.dump());
        MemoryDefaultsStore store;
        store.plant(kKey, value);
        AccessibilityPermissionFlow f{d.tree, d.settings, store};
        EXPECT_TRUE(f.suppressedBundleIds().empty());
        f.requestPrompt(kFirefox, "Firefox"); // prompts again
        ASSERT_TRUE(f.promptingBrowser());
        f.dismiss();
        EXPECT_EQ(store.value(kKey), value); // left alone until a suppress
        f.requestPrompt(kDuck, "DuckDuckGo");
        f.suppress();
        // The whole value is replaced, so the Firefox entry in the bad array is not carried over.
        EXPECT_EQ(store.value(kKey), nlohmann::json::array({kDuck}));
    }
}

using State = ShellExtensionPort::State;

TEST_F(AccessibilityPermissionFlowTest, TheExtensionIsAskedForWhereTheUserHasSomethingToDoTrustedOrNot) {
    const struct {
        bool trusted;
        State shell;
        bool prompts;
    } cases[] = {
        {false, State::notNeeded, true},    {false, State::enabled, true},
        {false, State::disabled, true},     {false, State::needsLogOut, true},
        {false, State::notInstalled, true}, {false, State::failed, true},
        {false, State::unknown, true},      {true, State::notNeeded, false},
        {true, State::enabled, false},      {true, State::disabled, true},
        {true, State::needsLogOut, true},   {true, State::notInstalled, true},
        {true, State::failed, true},        {true, State::unknown, false}, // a shell that does not answer
    };
    // Untrusted, every extension state prompts. Trusted, only disabled, needsLogOut, notInstalled
    // and failed prompt, because the user still has a step there.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "trusted " << c.trusted << ", state " << static_cast<int>(c.shell));
        d.world.setTrusted(c.trusted);
        SimulatedShellExtension extension;
        extension.setShell(c.shell);
        // Passing the extension makes the flow read its state on each request; flows built without
        // one ignore it.
        AccessibilityPermissionFlow f{d.tree, d.settings, defaults, &extension};
        f.requestPrompt(kFirefox, "Firefox");
        EXPECT_EQ(f.promptingBrowser().has_value(), c.prompts);
        // What the sheet shows its steps from: the state read for this request.
        EXPECT_EQ(f.needsAccessibility(), !c.trusted);
        EXPECT_EQ(f.extensionState(), c.shell);
    }
}

TEST_F(AccessibilityPermissionFlowTest, TheExtensionsPromptFollowsFreshReadsAndClosesOnceNothingIsLeft) {
    SimulatedShellExtension extension;
    extension.setShell(State::disabled);
    d.world.setTrusted(true);
    AccessibilityPermissionFlow f{d.tree, d.settings, defaults, &extension};
    int steps = 0;
    QObject::connect(&f, &AccessibilityPermissionFlow::stepsChanged, [&] { ++steps; });

    // Trusted, a request waits for a fresh answer: the extension may have been turned on since.
    extension.holdAnswers(true);
    f.requestPrompt(kFirefox, "Firefox");
    f.requestPrompt(kDuck, "DuckDuckGo");
    EXPECT_FALSE(f.promptingBrowser());
    extension.holdAnswers(false);
    // Both requests waited for the held answer; on release only Firefox, the first asked, shows.
    EXPECT_EQ(f.promptingBrowser(), (PromptingBrowser{kFirefox, "Firefox"}));
    // Turned on outside Kivo: the next request reads it and the prompt closes.
    extension.setShell(State::enabled);
    // The prompt shown is Firefox's, yet a request for another browser still reads the state again
    // and closes it.
    f.requestPrompt(kDuck, "DuckDuckGo");
    EXPECT_FALSE(f.promptingBrowser());

    // Untrusted, the sheet's button turns it on and the accessibility step is left; trust ends the prompt.
    extension.setShell(State::disabled, true);
    d.world.setTrusted(false);
    f.requestPrompt(kFirefox, "Firefox");
    EXPECT_TRUE(f.allExtensionsOff());
    steps = 0;
    f.enableExtension();
    EXPECT_EQ(extension.enableCount(), 1);
    EXPECT_EQ(f.extensionState(), State::enabled);
    EXPECT_FALSE(f.allExtensionsOff());
    EXPECT_TRUE(f.promptingBrowser());
    // Enabling changes one step, so stepsChanged fires once. The prompt stays because
    // accessibility is still needed.
    EXPECT_EQ(steps, 1);
    f.refreshExtension(); // the same answer again: no change to tell
    EXPECT_EQ(steps, 1);
    d.world.setTrusted(true);
    EXPECT_FALSE(f.promptingBrowser());

    // Trusted, a shell that knows it only after a log-out keeps the prompt; suppressing keeps the browser
    // quiet under the same key.
    extension.setShell(State::needsLogOut);
    f.requestPrompt(kFirefox, "Firefox");
    // In the needsLogOut state enabling leaves the state and the prompt as they were, so the
    // suppress below still has a prompt to act on.
    f.enableExtension(); // the shell does not know it: nothing changes
    ASSERT_TRUE(f.promptingBrowser());
    f.suppress();
    // The defaults here are untouched until now, so this is the first and only entry.
    EXPECT_EQ(defaults.value(kKey), nlohmann::json::array({kFirefox}));
    f.requestPrompt(kFirefox, "Firefox");
    EXPECT_FALSE(f.promptingBrowser());
}

} // namespace
} // namespace kivo
