/*
 * Tests the controller that covers every screen with veils for the wait an unlock policy sets,
 * counts that wait down on a manual clock, then runs a completion with the store. ShieldFixture
 * wires one controller to a simulated window system and the clock, records each completion as a
 * string, and checks full teardown through expectIdleAndRestored. Cases cover the wait computed
 * from backoff records, immediate completion, cancellation and repeated requests. Others cover
 * screen changes, lost stores and controllers, and a table of session lock, locker and idle events
 * showing when the shield stands aside and when its countdown stops.
 */
#include "app/shield/ShieldOverlayController.h"
#include "app/rules/BlockRuleStore.h"
#include "core/ManualClock.h"
#include "platform/simulated/SimulatedSessionLock.h"
#include "platform/simulated/SimulatedSessionLocker.h"
#include "platform/simulated/SimulatedShieldWindowSystem.h"
#include "settings/MemoryDefaultsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace kivo {
namespace {

// The options the desktop had before any shield; each teardown must put exactly these back.
const PresentationOptions kBefore{PresentationOptions::hideDock}; // e.g. an auto-hidden dock
const ShieldScreen kLeft{"left", QRect(0, 0, 1920, 1080)};
// Two screens side by side, the right one starting at x 1920 where the left one ends.
const ShieldScreen kRight{"right", QRect(1920, 0, 2560, 1440)};

// An always-active group that differs only in its unlock policy; each call draws a new id, so two
// calls never compare equal.
BlockRuleGroup groupWith(UnlockPolicy policy) {
    return BlockRuleGroup{Uuid::random(),          "Work", true,         {},          false,
                          BlockSchedule::always(), policy, std::nullopt, std::nullopt};
}

struct ShieldFixture : ::testing::Test {
    ManualClock clock;
    MemoryDefaultsStore defaults;
    BlockRuleStore store{defaults, "Blocklist", clock};
    SimulatedShieldWindowSystem windows;
    SimulatedSessionLock sessionLock; // outlives the controller, as the real one does
    // Held by pointer so tests can destroy the controller mid-countdown or build a fresh one per
    // case. The manual clock fills both clock arguments, so clock.advance drives every timer.
    std::unique_ptr<ShieldOverlayController> shield =
        std::make_unique<ShieldOverlayController>(windows, clock, clock);
    std::vector<std::string> completions;

    ShieldFixture() { windows.setInitialPresentationOptions(kBefore); }

    // The recorded string is the bare name only when the completion got the fixture's store and
    // the shield was already down. The suffixes flag a wrong store or a completion run too early.
    ShieldOverlayController::Completion completion(const std::string& name) {
        return [this, name](BlockRuleStore& s) {
            completions.push_back(name + (&s == &store ? "" : ":other store") +
                                  (shield->isShown() ? ":shown" : ""));
        };
    }

    // Advances one second at a time and records the seconds left, or 0 once no countdown remains.
    std::vector<std::int64_t> remainingEachSecond(int seconds) {
        std::vector<std::int64_t> seen;
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1s);
            seen.push_back(shield->countdownState() ? shield->countdownState()->remainingSeconds : 0);
        }
        return seen;
    }

    // Checks a full teardown: no shield, countdown or target, no veils, no screen observation, the
    // desktop's options back, and no timer still pending on the clock.
    void expectIdleAndRestored() {
        EXPECT_FALSE(shield->isShown());
        EXPECT_FALSE(shield->countdownState().has_value());
        EXPECT_FALSE(shield->targetGroup().has_value());
        EXPECT_TRUE(windows.veils().empty());
        EXPECT_FALSE(windows.isObservingScreens());
        EXPECT_EQ(windows.presentationOptions(), kBefore);
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
};

// waitSeconds returns a fixed wait as it is, even 0 or negative. For backoff it doubles the base
// per recorded unlock, so 2 unlocks give 5 * 4 = 20, and it caps at 60, far below 5 * 512. Once
// the reset interval has passed, 6 hours of 6, it returns the base and resets the record to count
// 0 with no date. Without a record it creates none.
TEST_F(ShieldFixture, WaitFollowsThePolicyAndResetsAnExpiredBackoffRecord) {
    struct Case {
        const char* name;
        UnlockPolicy policy;
        std::int64_t storedCount; // -1: no record
        double hoursSinceLastUnlock;
        std::int64_t expectedWait;
        std::int64_t expectedCountAfter; // -1: still no record
    };
    const std::vector<Case> cases = {
        {"instant", UnlockPolicy::instant(), 3, 1, 0, 3},
        {"fixed wait", UnlockPolicy::waitToUnlock(3), 3, 1, 3, 3},
        {"fixed wait of 0", UnlockPolicy::waitToUnlock(0), -1, 0, 0, -1},
        {"negative fixed wait", UnlockPolicy::waitToUnlock(-5), -1, 0, -5, -1},
        {"backoff without a record", UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(6)), -1, 0, 5, -1},
        {"backoff doubling", UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(6)), 2, 5.9, 20, 2},
        {"backoff capped", UnlockPolicy::waitWithBackoff(5, ResetInterval::never()), 9, 1000, 60, 9},
        {"backoff reset at the interval", UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(6)), 3, 6, 5,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BlockRuleGroup group = groupWith(c.policy);
        // The clock is not reset between cases, but clearing the records and recording afresh
        // dates the last unlock now, so only the advance below sets its age.
        store.setBackoffRecords({});
        for (std::int64_t i = 0; i < c.storedCount; ++i) {
            store.recordUnlock(group.id);
        }
        // Hours become milliseconds, so 5.9 hours advance 21,240,000 ms, just short of the 6-hour
        // interval.
        clock.advance(
            std::chrono::milliseconds(static_cast<std::int64_t>(c.hoursSinceLastUnlock * 3600 * 1000)));
        EXPECT_EQ(shield->waitSeconds(group, store), c.expectedWait);
        if (c.expectedCountAfter < 0) {
            EXPECT_TRUE(store.backoffRecords().empty());
        } else {
            ASSERT_EQ(store.backoffRecords().size(), 1u);
            EXPECT_EQ(store.backoffRecords()[0].unlockCount, c.expectedCountAfter);
            // A last unlock date exists only while the count is above 0, so the reset also clears
            // the date.
            EXPECT_EQ(store.backoffRecords()[0].lastUnlockDate.has_value(), c.expectedCountAfter > 0);
        }
    }
}

// A wait of 0 or less completes inside present: the completion runs before present returns, and no
// veil or presentation change ever happens.
TEST_F(ShieldFixture, AWaitUnderOneSecondCompletesAtOnceAndKeepsNothing) {
    for (const auto& policy :
         {UnlockPolicy::instant(), UnlockPolicy::waitToUnlock(0), UnlockPolicy::waitToUnlock(-3)}) {
        completions.clear();
        shield->present(groupWith(policy), store, completion("done"));
        EXPECT_EQ(completions, std::vector<std::string>{"done"});
        expectIdleAndRestored();
        EXPECT_TRUE(windows.presentationHistory().empty());
        EXPECT_EQ(windows.veilsShownCount(), 0);
        // Nothing of the finished request lingers for a later dismissal to run.
        shield->dismiss(true);
        EXPECT_EQ(completions.size(), 1u);
    }
}

TEST_F(ShieldFixture, CountsDownFromNToOneThenCompletesOnce) {
    const BlockRuleGroup group = groupWith(UnlockPolicy::waitToUnlock(3));
    int countdownChanges = 0;
    QObject::connect(shield.get(), &ShieldOverlayController::countdownStateChanged,
                     [&] { ++countdownChanges; });
    shield->present(group, store, completion("unlock"));
    EXPECT_TRUE(shield->isShown());
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{3, 3}));
    EXPECT_EQ(shield->targetGroup(), group);
    // While shown, the desktop uses the shield's presentation options, and a single screen gets
    // one primary veil.
    EXPECT_EQ(windows.presentationOptions(), PresentationOptions{PresentationOptions::shield});
    ASSERT_EQ(windows.veils().size(), 1u);
    EXPECT_TRUE(windows.veils()[0].isPrimary);

    // The state holds the total and the seconds left, which drop on whole elapsed seconds: 2 at
    // 1999 ms, 1 at 2999 ms, and the completion at exactly 3000 ms.
    clock.advance(999ms);
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{3, 3}));
    EXPECT_EQ(remainingEachSecond(2), (std::vector<std::int64_t>{2, 1}));
    EXPECT_TRUE(completions.empty());
    clock.advance(1ms);
    EXPECT_EQ(completions, std::vector<std::string>{"unlock"}) << "runs after the shield is down";
    expectIdleAndRestored();
    EXPECT_EQ(countdownChanges, 4); // 3, 2, 1, none
    EXPECT_TRUE(store.backoffRecords().empty()) << "a fixed wait counts no unlock";
    // No timer is left, so later time runs nothing again.
    clock.advance(10s);
    EXPECT_EQ(completions.size(), 1u);
}

// With base 2 and one recorded unlock the wait is 2 * 2 = 4 seconds. The completion reads count 2,
// so the unlock is recorded before it runs, stamped with the time the wait ended.
TEST_F(ShieldFixture, ACompletedBackoffWaitCountsTheUnlockBeforeTheCompletionRuns) {
    const BlockRuleGroup group = groupWith(UnlockPolicy::waitWithBackoff(2, ResetInterval::hours(1)));
    store.recordUnlock(group.id);
    shield->present(group, store, [&](BlockRuleStore& s) {
        completions.push_back("count=" + std::to_string(s.backoffRecord(group.id).unlockCount));
    });
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{4, 4}));
    clock.advance(4s);
    EXPECT_EQ(completions, std::vector<std::string>{"count=2"});
    EXPECT_EQ(store.backoffRecord(group.id).lastUnlockDate, clock.now());
}

// Escape on either veil, or the cancel button, ends the shield with no completion and no unlock
// recorded, even after the clock passes the 5-second wait.
TEST_F(ShieldFixture, EscapeOrCancelTakesEveryVeilDownAndRunsNothing) {
    struct Case {
        const char* name;
        std::function<void(SimulatedShieldWindowSystem&)> press;
    };
    const std::vector<Case> cases = {
        {"Escape on the primary screen", [](SimulatedShieldWindowSystem& w) { w.pressEscape(0); }},
        {"Escape on the secondary screen", [](SimulatedShieldWindowSystem& w) { w.pressEscape(1); }},
        {"the cancel button", [](SimulatedShieldWindowSystem& w) { w.pressCancel(); }},
    };
    // Left is the main screen, so it gets the primary veil at index 0.
    windows.setScreens({kLeft, kRight}, kLeft);
    const BlockRuleGroup group = groupWith(UnlockPolicy::waitWithBackoff(5, ResetInterval::never()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.setBackoffRecords({});
        shield->present(group, store, completion("unlock"));
        ASSERT_EQ(windows.veils().size(), 2u);
        // Two seconds in, the countdown is still running when the key or button is pressed.
        clock.advance(2s);
        c.press(windows);
        expectIdleAndRestored();
        clock.advance(10s);
        EXPECT_TRUE(completions.empty());
        EXPECT_TRUE(store.backoffRecords().empty());
    }
}

// A present while shown is dropped whole, even an instant one that would otherwise complete at
// once. One timer remains, with the first target and the first countdown at 5 - 1 = 4.
TEST_F(ShieldFixture, ASecondPresentWhileShownIsIgnored) {
    const BlockRuleGroup first = groupWith(UnlockPolicy::waitToUnlock(5));
    const BlockRuleGroup second = groupWith(UnlockPolicy::waitToUnlock(2));
    shield->present(first, store, completion("first"));
    clock.advance(1s);
    shield->present(second, store, completion("second"));
    shield->present(groupWith(UnlockPolicy::instant()), store, completion("instant"));
    EXPECT_EQ(clock.activeTimerCount(), 1);
    EXPECT_EQ(shield->targetGroup(), first);
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{5, 4}));
    EXPECT_EQ(windows.presentationHistory().size(), 1u) << "the saved options are not overwritten";
    clock.advance(4s);
    EXPECT_EQ(completions, std::vector<std::string>{"first"});
    expectIdleAndRestored();
}

// With no screen to veil, present ends like a cancel: nothing is shown, the options are untouched
// and the completion never runs.
TEST_F(ShieldFixture, WithNoScreenPresentActsAsACancel) {
    windows.setScreens({});
    shield->present(groupWith(UnlockPolicy::waitToUnlock(3)), store, completion("unlock"));
    expectIdleAndRestored();
    EXPECT_TRUE(windows.presentationHistory().empty());
    clock.advance(10s);
    EXPECT_TRUE(completions.empty());
    // The next request, with a screen back, works normally.
    windows.setScreens({kLeft});
    shield->present(groupWith(UnlockPolicy::waitToUnlock(1)), store, completion("later"));
    EXPECT_TRUE(shield->isShown());
    clock.advance(1s);
    EXPECT_EQ(completions, std::vector<std::string>{"later"});
}

// The primary veil follows the system's main screen, not list order.
TEST_F(ShieldFixture, ScreensChangingMidCountdownKeepTheCount) {
    windows.setScreens({kLeft, kRight}, kRight);
    shield->present(groupWith(UnlockPolicy::waitToUnlock(6)), store, completion("unlock"));
    ASSERT_EQ(windows.veils().size(), 2u);
    EXPECT_FALSE(windows.veils()[0].isPrimary);
    EXPECT_TRUE(windows.veils()[1].isPrimary) << "the main screen carries the countdown";

    clock.advance(2s);
    // Losing every screen removes the veils but keeps the shield up with its options and its
    // running countdown, so 3 seconds after the start, 3 of 6 are left.
    windows.setScreens({});
    EXPECT_TRUE(windows.veils().empty());
    EXPECT_TRUE(shield->isShown());
    EXPECT_EQ(windows.presentationOptions(), PresentationOptions{PresentationOptions::shield});
    clock.advance(1s);
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{6, 3}));

    // A main screen the system names but does not list leaves the first listed screen primary.
    windows.setScreens({kLeft}, kRight);
    ASSERT_EQ(windows.veils().size(), 1u);
    EXPECT_EQ(windows.veils()[0].screen, kLeft);
    EXPECT_TRUE(windows.veils()[0].isPrimary);
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{6, 3}));
    // Rebuilding the veils keeps the single countdown timer rather than starting another.
    EXPECT_EQ(clock.activeTimerCount(), 1);

    // The remaining 3 seconds end the countdown on schedule.
    clock.advance(3s);
    EXPECT_EQ(completions, std::vector<std::string>{"unlock"});
    expectIdleAndRestored();
    // Once the shield is down, screen changes build nothing.
    windows.setScreens({kLeft, kRight});
    EXPECT_TRUE(windows.veils().empty());
}

// The countdown runs out with no screen, yet still completes and tears down.
TEST_F(ShieldFixture, ACountdownEndingWithNoScreenStillCompletes) {
    shield->present(groupWith(UnlockPolicy::waitToUnlock(2)), store, completion("unlock"));
    windows.setScreens({});
    clock.advance(2s);
    EXPECT_EQ(completions, std::vector<std::string>{"unlock"});
    expectIdleAndRestored();
}

// A switch may ask for the next unlock from inside a completion; the new shield must save the options the
// user had, not the shield's own, or the desktop would stay locked after it.
TEST_F(ShieldFixture, ACompletionMayAskForTheNextUnlock) {
    const BlockRuleGroup next = groupWith(UnlockPolicy::waitToUnlock(2));
    shield->present(groupWith(UnlockPolicy::waitToUnlock(1)), store, [&](BlockRuleStore& s) {
        completions.push_back("first");
        shield->present(next, s, completion("second"));
    });
    // After 1 second the first completion has run, and the second shield is up with its own
    // 2-second countdown and one timer.
    clock.advance(1s);
    EXPECT_EQ(completions, std::vector<std::string>{"first"});
    EXPECT_TRUE(shield->isShown());
    EXPECT_EQ(shield->targetGroup(), next);
    EXPECT_EQ(shield->countdownState(), (ShieldCountdownState{2, 2}));
    EXPECT_EQ(windows.veils().size(), 1u);
    EXPECT_EQ(clock.activeTimerCount(), 1);
    clock.advance(2s);
    EXPECT_EQ(completions, (std::vector<std::string>{"first", "second"}));
    // The final idle check shows the second shield saved kBefore, not the shield's own options.
    expectIdleAndRestored();
}

// A store destroyed during the wait means the end runs no completion, yet the shield still tears
// down fully.
TEST_F(ShieldFixture, AStoreGoneBeforeTheEndRunsNothing) {
    // Built on the same defaults and key as the fixture's store, so only its lifetime differs.
    auto shortLived = std::make_unique<BlockRuleStore>(defaults, "Blocklist", clock);
    const BlockRuleGroup group = groupWith(UnlockPolicy::waitWithBackoff(2, ResetInterval::never()));
    shield->present(group, *shortLived, completion("unlock"));
    shortLived.reset();
    clock.advance(2s);
    EXPECT_TRUE(completions.empty());
    expectIdleAndRestored();
}

// Destroying the controller while shown restores the options, removes the veils and stops
// observing screens; no timer is left to run the completion.
TEST_F(ShieldFixture, GoingAwayWhileShownUnlocksTheDesktopAndRunsNothing) {
    shield->present(groupWith(UnlockPolicy::waitToUnlock(5)), store, completion("unlock"));
    shield.reset();
    EXPECT_EQ(windows.presentationOptions(), kBefore);
    EXPECT_TRUE(windows.veils().empty());
    EXPECT_FALSE(windows.isObservingScreens());
    clock.advance(10s);
    EXPECT_TRUE(completions.empty());
}

// Each case rebuilds the controller and window system, presents a 5-second backoff over two
// screens, then runs named steps and checks a one-line state after each. While aside for a lock
// the countdown stands still, and Escape, screen changes and idle time are ignored. Away lets the
// keyboard go while counting continues. The shield returns only when the locker frees the
// keyboard, putting up fresh veils.
TEST_F(ShieldFixture, TheSessionsLockWinsAndTheShieldIsWholeAgainOnceTheLockerIsGone) {
    using Change = SessionLockSource::Change;
    // Counts how often the controller asks the session to lock.
    SimulatedSessionLocker locker;
    // Reports whatever idle time a step sets.
    struct Idle final : UserIdleSource {
        std::chrono::milliseconds now{0};
        std::optional<std::chrono::milliseconds> idleTime() override { return now; }
    } idle;
    // Idle time of 31 seconds counts as away and 29 does not, and each idle step advances the
    // clock along with it. Escape is pressed on the last veil.
    const std::map<std::string, std::function<void()>> steps = {
        {"away", [&] { idle.now = 31s, clock.advance(1s); }},
        {"nearly away", [&] { idle.now = 29s, clock.advance(1s); }},
        {"input", [&] { idle.now = 0s, clock.advance(200ms); }},
        {"lock", [&] { sessionLock.report(Change::locked); }},
        {"unlock", [&] { sessionLock.report(Change::unlocked); }},
        {"sleep", [&] { sessionLock.report(Change::sleeping); }},
        {"wake", [&] { sessionLock.report(Change::woke); }},
        {"lock shortcut", [&] { windows.typeLockShortcut(); }},
        {"lock asked", [&] { sessionLock.report(Change::lockAsked); }},
        {"locker gone", [&] { windows.freeKeyboard(); }},
        {"locker grabs", [&] { windows.grabKeyboard(); }},
        {"escape", [&] { windows.pressEscape(windows.veils().size() - 1); }},
        {"cancel", [&] { windows.pressCancel(); }},
        {"monitor off", [&] { windows.setScreens({kLeft}, kLeft); }},
        {"a minute", [&] { clock.advance(60s); }},
        {"a second", [&] { clock.advance(1s); }},
    };
    // After each step: whether the shield stands aside or is up, the seconds left, the grace of a
    // pending wait for the keyboard, and how many veils were put up so far.
    const auto state = [&] {
        // Down means the shield ended with no completion, and unlocked means the completion ran.
        if (!shield->isShown()) {
            return std::string(completions.empty() ? "down" : "unlocked");
        }
        // Away is reported ahead of aside, and either must match the window system's yielding
        // state or the string says the two disagree.
        std::string s = shield->isAsideWhileAway() ? "away" : shield->isYieldingToLock() ? "aside" : "up";
        if ((shield->isYieldingToLock() || shield->isAsideWhileAway()) != windows.isYielding()) {
            s += "(windows disagree)";
        }
        s += " left=" + std::to_string(shield->countdownState()->remainingSeconds);
        // The grace still left for the keyboard wait, in whole seconds, shown only while a wait is
        // pending.
        if (const auto wait = windows.keyboardWait()) {
            s += " wait=" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(*wait).count());
        }
        if (locker.locks() > 0) {
            s += " locks=" + std::to_string(locker.locks());
        }
        // veilsShownCount counts every veil ever put up. A return over two screens adds 2, and one
        // over the single screen left after monitor off adds 1.
        return s + " veils=" + std::to_string(windows.veilsShownCount());
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> stepsAndStates;
    };
    // In the first case a lock puts the shield aside with a 10-second keyboard wait and holds the
    // count at 5 across a minute. When the locker frees the keyboard, the shield returns over the
    // one screen left, taking veils from 2 to 3, and counting resumes. An unlock after a lock
    // shortens a pending wait to 2 seconds. An input after away, or a locker grabbing while away,
    // starts a wait of 0.
    const std::vector<Case> cases = {
        {"the Lock signal, a locker that comes and goes",
         {{"lock", "aside left=5 wait=10 veils=2"},
          {"a minute", "aside left=5 wait=10 veils=2"},
          {"escape", "aside left=5 wait=10 veils=2"},
          {"monitor off", "aside left=5 wait=10 veils=2"},
          {"locker gone", "up left=5 veils=3"},
          {"a second", "up left=4 veils=3"},
          {"escape", "down"}}},
        {"a sleep: only the wake starts the wait for the keyboard",
         {{"sleep", "aside left=5 veils=2"},
          {"locker gone", "aside left=5 veils=2"},
          {"unlock", "aside left=5 veils=2"},
          {"wake", "aside left=5 wait=10 veils=2"},
          {"locker gone", "up left=5 veils=4"}}},
        {"locked, then asleep, then awake",
         {{"lock", "aside left=5 wait=10 veils=2"},
          {"sleep", "aside left=5 veils=2"},
          {"wake", "aside left=5 wait=10 veils=2"},
          {"lock", "aside left=5 wait=10 veils=2"}}},
        {"Unlock shortens the wait to a moment for a locker still starting",
         {{"lock", "aside left=5 wait=10 veils=2"},
          {"unlock", "aside left=5 wait=2 veils=2"},
          {"locker gone", "up left=5 veils=4"},
          {"unlock", "up left=5 veils=4"}}},
        {"Keep Blocking during the lock ends the shield with nothing changed",
         {{"lock", "aside left=5 wait=10 veils=2"}, {"cancel", "down"}, {"locker gone", "down"}}},
        {"away: the keyboard is let go and the countdown goes on; the next input takes it back",
         {{"nearly away", "up left=4 veils=2"},
          {"away", "away left=3 veils=2"},
          {"a second", "away left=2 veils=2"},
          {"input", "aside left=2 wait=0 veils=2"},
          {"locker gone", "up left=2 veils=4"},
          {"a second", "up left=1 veils=4"}}},
        {"a lock while away is a lock",
         {{"away", "away left=4 veils=2"},
          {"lock", "aside left=4 wait=10 veils=2"},
          {"input", "aside left=4 wait=10 veils=2"},
          {"locker gone", "up left=4 veils=4"}}},
        {"Escape while away ends the shield", {{"away", "away left=4 veils=2"}, {"escape", "down"}}},
        {"a locker that tells no one takes the keyboard while away: the countdown stands still until it lets "
         "go",
         {{"away", "away left=4 veils=2"},
          {"locker grabs", "away left=4 veils=2"},
          {"a second", "aside left=4 wait=0 veils=2"},
          {"a minute", "aside left=4 wait=0 veils=2"},
          {"locker gone", "up left=4 veils=4"},
          {"a second", "up left=3 veils=4"}}},
        {"the last second under a locker: the countdown ends only in front of the user",
         {{"a second", "up left=4 veils=2"},
          {"a second", "up left=3 veils=2"},
          {"a second", "up left=2 veils=2"},
          {"a second", "up left=1 veils=2"},
          {"locker grabs", "up left=1 veils=2"},
          {"a second", "aside left=1 wait=0 veils=2"},
          {"a minute", "aside left=1 wait=0 veils=2"},
          {"locker gone", "up left=1 veils=4"},
          {"a second", "unlocked"}}},
        {"a lock ended without a key: the keyboard is kept, not let go for an idle time from before",
         {{"lock", "aside left=5 wait=10 veils=2"},
          {"away", "aside left=5 wait=10 veils=2"},
          {"unlock", "aside left=5 wait=2 veils=2"},
          {"locker gone", "up left=5 veils=4"},
          {"away", "up left=4 veils=4"},
          {"a second", "up left=3 veils=4"}}},
        {"no shield, nothing to stand aside for",
         {{"cancel", "down"}, {"lock", "down"}, {"wake", "down"}, {"locker gone", "down"}}},
        {"a locker that tried too early is asked once more",
         {{"lock shortcut", "aside left=5 wait=10 locks=1 veils=2"},
          {"a second", "aside left=5 wait=10 locks=2 veils=2"},
          {"a minute", "aside left=5 wait=10 locks=2 veils=2"}}},
        {"a locker that let go at once gave up: asked once more, then the shield is back",
         {{"lock asked", "aside left=5 wait=10 locks=1 veils=2"},
          {"locker gone", "aside left=5 wait=10 locks=2 veils=2"},
          {"locker gone", "up left=5 locks=2 veils=4"},
          {"a second", "up left=4 locks=2 veils=4"}}},
        {"the lock shortcut locks the session and the shield stands aside at once",
         {{"lock shortcut", "aside left=5 wait=10 locks=1 veils=2"},
          {"lock", "aside left=5 wait=10 locks=1 veils=2"},
          {"unlock", "aside left=5 wait=2 locks=1 veils=2"},
          {"lock asked", "aside left=5 wait=2 locks=1 veils=2"},
          {"escape", "aside left=5 wait=2 locks=1 veils=2"},
          {"locker gone", "up left=5 locks=1 veils=4"},
          {"a second", "up left=4 locks=1 veils=4"}}},
        {"a lock asked of the desktop's locker: aside, and the login manager asked too",
         {{"lock asked", "aside left=5 wait=10 locks=1 veils=2"},
          {"unlock", "aside left=5 wait=2 locks=1 veils=2"},
          {"locker gone", "up left=5 locks=1 veils=4"}}},
        {"asked to lock while already aside: no second lock",
         {{"lock", "aside left=5 wait=10 veils=2"},
          {"lock asked", "aside left=5 wait=10 veils=2"},
          {"locker gone", "up left=5 veils=4"},
          {"lock asked", "aside left=5 wait=10 locks=1 veils=4"}}},
        {"no shield: nothing locked by Kivo",
         {{"cancel", "down"}, {"lock shortcut", "down"}, {"lock asked", "down"}}},
    };
    // Called before the loop and again on each rebuilt controller; the session lock lives in the
    // fixture and outlives every controller.
    shield->followSessionLock(sessionLock);
    const BlockRuleGroup group = groupWith(UnlockPolicy::waitWithBackoff(5, ResetInterval::never()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case destroys the previous controller first, so it lets go of the window system
        // before that is replaced.
        shield.reset();
        windows = SimulatedShieldWindowSystem();
        windows.setInitialPresentationOptions(kBefore);
        windows.setScreens({kLeft, kRight}, kLeft);
        shield = std::make_unique<ShieldOverlayController>(windows, clock, clock);
        shield->followSessionLock(sessionLock);
        // The locker and idle time are fresh per case, so lock counts and idle time start at 0.
        locker = SimulatedSessionLocker();
        shield->followSessionLocker(locker);
        idle.now = 0s;
        shield->followUserIdle(idle);
        // Two screens, so every case starts with veils=2 and 5 seconds left.
        shield->present(group, store, completion("unlock"));
        for (const auto& [step, expected] : c.stepsAndStates) {
            steps.at(step)();
            EXPECT_EQ(state(), expected) << "after " << step;
        }
        // Whatever ended the shield, the countdown completes the unlock only when it ran out.
        const bool ranOut = c.stepsAndStates.back().second == "unlocked";
        // Ends any shield still up; afterwards a completion and a backoff record exist only if the
        // countdown ran out.
        shield->dismiss(false);
        expectIdleAndRestored();
        EXPECT_EQ(completions.size(), ranOut ? 1u : 0u);
        EXPECT_EQ(store.backoffRecords().size(), ranOut ? 1u : 0u);
        completions.clear();
        store.setBackoffRecords({});
    }
    // Destroying the last controller stops it following the session lock.
    shield.reset();
    EXPECT_FALSE(sessionLock.isFollowed());
}

} // namespace
} // namespace kivo
