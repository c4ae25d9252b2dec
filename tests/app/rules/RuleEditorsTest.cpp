/*
 * Checks the editing logic behind rule groups, rules, schedules and unlock policies. Each test
 * drives a presenter or model through the setters a form would call, then compares what it returns
 * or what it leaves in a BlockRuleStore. Store-backed cases build a fresh StoreRig, so group and
 * rule counts tell a write apart from the seed data. The edit tests first change the store behind
 * an open presenter, to show that a save applies only the fields the sheet owns onto the group or
 * rule as currently stored. Pure helpers for character limits, day toggling, group order and
 * summary text are checked with case tables.
 */
#include "app/language/LocalizedStrings.h"
#include "app/language/Localizer.h"
#include "app/rules/BlockRuleStore.h"
#include "app/rules/CharacterLimit.h"
#include "app/rules/DayOfWeekSelection.h"
#include "app/rules/GroupOrder.h"
#include "app/rules/GroupSettingsPresenter.h"
#include "app/rules/GroupSummary.h"
#include "app/rules/PatternEditPresenter.h"
#include "app/rules/ScheduleEditorModel.h"
#include "app/rules/UnlockPolicyEditorModel.h"
#include "core/ManualClock.h"
#include "domain/BlockRuleValidator.h"
#include "domain/DayOfWeekGroups.h"
#include "domain/RecurringSchedule.h"
#include "settings/MemoryDefaultsStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace kivo {
namespace {

using VE = BlockRuleValidator::ValidationError;

// Gives each store test its own clock, in-memory defaults and store, plus one enabled group with
// an always-on schedule, instant unlock and a group redirect URL. The group holds one block rule
// that carries its own redirect URL and a set append flag. The store already holds a group of its
// own before addGroup runs, which is why the group counts below start at 2.
struct StoreRig {
    ManualClock clock;
    MemoryDefaultsStore defaults;
    // Members initialize in declaration order, so defaults and clock must stay above the store
    // that takes references to them.
    BlockRuleStore store{defaults, "Blocklist", clock};
    BlockRuleGroup group{Uuid::random(),
                         "Work",
                         true,
                         {BlockRule{Uuid::random(), "a.example/*", true, RuleAction::block,
                                    Url::parse("https://x.example/"), true}},
                         false,
                         BlockSchedule::always(),
                         UnlockPolicy::instant(),
                         Url::parse("https://focus.example/"),
                         std::nullopt};
    StoreRig() { store.addGroup(group); }
    // Reads the group from the store on each call rather than from the rig.group snapshot, so
    // checks see what the store holds after saves and after changes made behind a presenter.
    const BlockRuleGroup& live() const { return store.groups().back(); }
};

// truncated counts user-perceived characters, so each multi-byte sequence the table marks as one
// character is kept or cut whole, never split. Text under the limit comes back unchanged, and a
// limit of 0 gives an empty string.
TEST(CharacterLimitTest, CutsByUserPerceivedCharacters) {
    const struct {
        std::string text;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"abcdef", 3, "abc"},
        {"ab", 3, "ab"},
        {"e\xCC\x81"
         "e\xCC\x81"
         "e",
         2,
         "e\xCC\x81"
         "e\xCC\x81"}, // accents stay on their letters
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", 1, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
        {"\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5!", 2,
         "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5"}, // flags count once
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
         "a",
         1, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}, // a joined family
        {std::string(25, 'x'), 20, std::string(20, 'x')}, // a paste over the limit
        {"abc", 0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterLimit::truncated(c.text, c.limit), c.expected) << c.text;
    }
}

// Validation stops at the first failing field, name before redirect: the blank-name case also has
// the custom switch on with an empty URL, yet only the name error is set. The redirect text is
// checked only while the custom switch is on.
TEST(GroupSettingsPresenterTest, SaveValidatesInOrderAndWritesOnlyAValidGroup) {
    const struct {
        const char* name;
        std::string groupName;
        bool custom;
        std::string url;
        std::optional<VE> nameError;
        std::optional<VE> urlError;
    } cases[] = {
        {"blank name", "  \t", true, "", VE::emptyGroupName, std::nullopt},
        {"empty URL", "Study", true, " ", std::nullopt, VE::emptyRedirectURL},
        {"ftp URL", "Study", true, "ftp://x.example", std::nullopt, VE::invalidRedirectURL},
        {"custom off ignores the text", "Study", false, "ftp://x", std::nullopt, std::nullopt},
        {"good", "  Study ", true, " https://ok.example/ ", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        StoreRig rig;
        // Built with no group, the sheet adds a new group on save.
        GroupSettingsPresenter sheet(std::nullopt);
        sheet.setName(c.groupName);
        sheet.setUseCustomRedirect(c.custom);
        sheet.setRedirectURLString(c.url);
        const bool closed = sheet.save(rig.store);
        // save returns true exactly when the sheet may close, which here is when neither field
        // failed.
        EXPECT_EQ(closed, !c.nameError && !c.urlError) << c.name;
        EXPECT_EQ(sheet.validationError(), c.nameError) << c.name;
        EXPECT_EQ(sheet.redirectURLError(), c.urlError) << c.name;
        // The redirect section is expanded exactly when it has an error to show.
        EXPECT_EQ(sheet.showRedirectSection(), c.urlError.has_value()) << c.name;
        // The store starts with its own group and the rig's, so a successful add makes 3 and a
        // refused save leaves 2.
        ASSERT_EQ(rig.store.groups().size(), closed ? 3u : 2u) << c.name;
        if (closed) {
            const auto& added = rig.store.groups().back();
            // The name is trimmed on save, so "  Study " is stored as "Study".
            EXPECT_EQ(added.name, "Study");
            EXPECT_TRUE(added.isEnabled);
            EXPECT_TRUE(added.rules.empty());
            // A new group stores the append flag explicitly as true, and keeps a redirect URL only
            // when the custom switch was on, so the ftp text of the switched-off case is dropped.
            EXPECT_EQ(added.appendsQueryParameters, std::optional<bool>(true));
            EXPECT_EQ(added.redirectURL.has_value(), c.custom) << c.name;
        }
        // Typing clears the message of that field.
        sheet.setName("x");
        sheet.setRedirectURLString("y");
        EXPECT_FALSE(sheet.validationError() || sheet.redirectURLError()) << c.name;
    }
}

TEST(GroupSettingsPresenterTest, AnEditLandsOnTheStoredGroupAndNeverRevivesADeletedOne) {
    StoreRig rig;
    // Opened from the rig's snapshot, which still has the group enabled and holding its rule.
    GroupSettingsPresenter sheet(rig.group);
    EXPECT_TRUE(sheet.useCustomRedirect());
    EXPECT_TRUE(sheet.appendsQueryParameters()); // absent reads as on
    // Meanwhile the group is switched off and loses its rule elsewhere.
    rig.store.setGroupEnabled(rig.group.id, false);
    rig.store.deleteRule(rig.group.id, rig.group.rules[0].id);
    sheet.setName("Deep work");
    sheet.setUseCustomRedirect(false);
    sheet.setUnlockPolicy(UnlockPolicy::waitToUnlock(30));
    // The save applies the sheet's name, redirect choice and unlock policy onto the stored group,
    // so the disabling and the rule deletion made meanwhile survive instead of being overwritten
    // by the snapshot.
    ASSERT_TRUE(sheet.save(rig.store));
    EXPECT_EQ(rig.live().name, "Deep work");
    EXPECT_FALSE(rig.live().isEnabled);
    EXPECT_TRUE(rig.live().rules.empty());
    EXPECT_FALSE(rig.live().redirectURL.has_value());
    // The absent append flag, read as on, is written back as an explicit true.
    EXPECT_EQ(rig.live().appendsQueryParameters, std::optional<bool>(true));
    EXPECT_EQ(rig.live().unlockPolicy, UnlockPolicy::waitToUnlock(30));

    // Once the group is deleted, save still reports that the sheet may close but does not add the
    // group back, so only the store's own group remains.
    rig.store.deleteGroup(rig.live());
    EXPECT_TRUE(sheet.save(rig.store));
    EXPECT_EQ(rig.store.groups().size(), 1u);
    GroupSettingsPresenter seed(rig.store.groups()[0]);
    // The store's own group cannot be deleted through the sheet.
    EXPECT_FALSE(seed.canDelete());
}

// normalizationPreview shows the stored form only when it differs from what was typed. The
// mixed-case URL is lowercased and loses its scheme, query and fragment, padding alone shows no
// preview, and a bare scheme or empty text shows none. patternLength counts the raw typed
// characters, spaces included, so the padded pattern counts 15.
TEST(PatternEditPresenterTest, PreviewShowsTheStoredFormOnlyWhenItDiffers) {
    const struct {
        std::string typed;
        std::optional<std::string> preview;
        std::size_t count;
    } cases[] = {
        {"HTTPS://News.Example/a?x=1#f", "news.example/a", 28},
        {"  a.example/*  ", std::nullopt, 15},
        {"https://", std::nullopt, 8},
        {"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        auto sheet = PatternEditPresenter::adding(Uuid::random(), RuleAction::block);
        sheet.setPattern(c.typed);
        EXPECT_EQ(sheet.normalizationPreview(), c.preview) << c.typed;
        EXPECT_EQ(sheet.patternLength(), c.count) << c.typed;
    }
    // setPattern caps the text at 120 characters, so 130 typed letters keep 120.
    auto sheet = PatternEditPresenter::adding(Uuid::random(), RuleAction::block);
    sheet.setPattern(std::string(130, 'a'));
    EXPECT_EQ(sheet.patternLength(), 120u);
}

// Pattern errors are expected for a scheme alone, a wildcard-only pattern and a
// top-level-domain-only pattern. The redirect URL is validated only for a block rule whose
// override is on, so an allow rule with the override on and no URL still saves.
TEST(PatternEditPresenterTest, SaveValidatesThenAppendsOrEditsInPlace) {
    const struct {
        const char* name;
        RuleAction action;
        std::string pattern;
        bool override_;
        std::string url;
        std::optional<VE> patternError;
        std::optional<VE> urlError;
    } cases[] = {
        {"scheme only", RuleAction::block, "https://", false, "", VE::emptyPattern, std::nullopt},
        {"too broad", RuleAction::block, "*.*", false, "", VE::tooBroadPattern, std::nullopt},
        {"tld only", RuleAction::block, "*.com", false, "", VE::tldOnlyPattern, std::nullopt},
        {"empty override", RuleAction::block, "b.example", true, "", std::nullopt, VE::emptyRedirectURL},
        {"allow ignores override", RuleAction::allow, "b.example", true, "", std::nullopt, std::nullopt},
        {"word", RuleAction::block, "Video", false, "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        StoreRig rig;
        auto sheet = PatternEditPresenter::adding(rig.group.id, c.action);
        sheet.setPattern(c.pattern);
        sheet.setOverrideRedirect(c.override_);
        sheet.setRedirectURLString(c.url);
        const bool closed = sheet.save(rig.store);
        EXPECT_EQ(sheet.validationError(), c.patternError) << c.name;
        EXPECT_EQ(sheet.redirectURLError(), c.urlError) << c.name;
        // The rig's group holds one rule, so an append makes 2 and a refused save leaves 1.
        ASSERT_EQ(rig.live().rules.size(), closed ? 2u : 1u) << c.name;
        if (closed) {
            const auto& added = rig.live().rules.back();
            EXPECT_TRUE(added.isEnabled);
            EXPECT_EQ(added.action, c.action);
            // No saved case is a block rule with the override on, so none gets a redirect URL or
            // append flag.
            EXPECT_FALSE(added.redirectURL || added.appendsQueryParameters) << c.name;
        }
    }
}

TEST(PatternEditPresenterTest, AnEditKeepsASwitchFlippedMeanwhileAndIgnoresADeletedRule) {
    StoreRig rig;
    const BlockRule opened = rig.group.rules[0];
    auto sheet = PatternEditPresenter::editing(rig.group.id, opened);
    // The override starts on because the opened rule has a redirect URL.
    EXPECT_TRUE(sheet.overrideRedirect());
    rig.store.setRuleEnabled(rig.group.id, opened.id, false);
    sheet.setPattern("HTTP://B.example/");
    sheet.setOverrideRedirect(false);
    // The edit is applied in place to the rule with the same id. It keeps the switch turned off
    // meanwhile and stores the pattern normalized, with the scheme dropped and the host
    // lowercased. With the override off, it clears both the URL and the append flag.
    ASSERT_TRUE(sheet.save(rig.store));
    ASSERT_EQ(rig.live().rules.size(), 1u);
    const BlockRule& saved = rig.live().rules[0];
    EXPECT_EQ(saved.id, opened.id);
    EXPECT_FALSE(saved.isEnabled);
    EXPECT_EQ(saved.pattern, "b.example/");
    EXPECT_FALSE(saved.redirectURL || saved.appendsQueryParameters);

    // Deletion removes the rule straight from the store.
    sheet.confirmDelete(rig.store);
    EXPECT_TRUE(rig.live().rules.empty());
    const auto before = rig.store.groups();
    EXPECT_TRUE(sheet.save(rig.store)); // closes, writes nothing
    EXPECT_EQ(rig.store.groups(), before);

    // An append flag without a URL opens with the override on and cannot be saved as it is.
    auto odd = PatternEditPresenter::editing(rig.group.id, opened.withRedirectURL(std::nullopt));
    odd.setPattern("c.example");
    EXPECT_FALSE(odd.save(rig.store));
    EXPECT_EQ(odd.redirectURLError(), VE::emptyRedirectURL);
}

// Times are minutes since midnight, so 540 to 1020 is 9:00 to 17:00. Leaving always yields
// weekdays 9:00 to 17:00. Days and windows edited while recurring survive a trip through always,
// so switching back off restores Sunday with two windows. Each setter returns the whole resulting
// schedule.
TEST(ScheduleEditorModelTest, EditsRoundTripWholeSchedules) {
    ScheduleEditorModel always(BlockSchedule::always());
    const auto weekdays9to5 =
        BlockSchedule::recurring(RecurringSchedule{DayOfWeekGroups::weekdays(), {{540, 1020}}});
    EXPECT_EQ(always.schedule(), BlockSchedule::always());
    EXPECT_EQ(always.setAlways(false), weekdays9to5);
    always.setSelectedDays({DayOfWeek::sunday});
    always.addTimeWindow();
    EXPECT_EQ(always.setAlways(true), BlockSchedule::always());
    EXPECT_EQ(always.setAlways(false),
              BlockSchedule::recurring(RecurringSchedule{{DayOfWeek::sunday}, {{540, 1020}, {540, 1020}}}));

    ScheduleEditorModel three(
        BlockSchedule::recurring(RecurringSchedule{{}, {{0, 0}, {60, 120}, {180, 240}}}));
    EXPECT_EQ(three.removeTimeWindow(1),
              BlockSchedule::recurring(RecurringSchedule{{}, {{0, 0}, {180, 240}}}));
    // Removing index 1 shifted the old third window into place, and a start later than that
    // window's end is stored as given.
    EXPECT_EQ(three.setWindowStart(1, 1425),
              BlockSchedule::recurring(RecurringSchedule{{}, {{0, 0}, {1425, 240}}}));
    // An out-of-range index returns the unchanged schedule rather than nothing.
    EXPECT_EQ(three.setWindowEnd(9, 5), three.schedule()); // an index gone is ignored
    three.addTimeWindow();
    three.addTimeWindow();
    // Two windows plus two additions reach 4, where adding stops.
    EXPECT_FALSE(three.canAddTimeWindow());
    EXPECT_EQ(three.timeWindows().size(), 4u);
}

// The form opens at the stored type. A wait field it cannot take from the policy shows 10, and a
// reset it cannot match, such as 48 hours, shows one day. Three days maps to 72 hours and one week
// to 168.
TEST(UnlockPolicyEditorModelTest, OpensFromEachPolicyAndWritesWholePolicies) {
    using T = UnlockPolicyEditorModel::PolicyType;
    using R = UnlockPolicyEditorModel::ResetIntervalChoice;
    const struct {
        UnlockPolicy in;
        T type;
        std::int64_t wait;
        R reset;
    } opens[] = {
        {UnlockPolicy::instant(), T::instant, 10, R::day1},
        {UnlockPolicy::waitToUnlock(7), T::wait, 7, R::day1},
        {UnlockPolicy::waitWithBackoff(30, ResetInterval::hours(72)), T::backoff, 10, R::days3},
        {UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(48)), T::backoff, 10, R::day1},
        {UnlockPolicy::waitWithBackoff(5, ResetInterval::never()), T::backoff, 10, R::never},
    };
    for (const auto& c : opens) {
        UnlockPolicyEditorModel model(c.in);
        EXPECT_EQ(model.selectedType(), c.type);
        EXPECT_EQ(model.waitSeconds(), c.wait);
        EXPECT_EQ(model.resetInterval(), c.reset);
    }
    UnlockPolicyEditorModel model(UnlockPolicy::waitWithBackoff(30, ResetInterval::hours(72)));
    // A reset change writes the whole backoff policy with base 5, not the stored 30. Switching to
    // a fixed wait uses the shown 10, and switching back restores the week chosen before.
    EXPECT_EQ(model.setResetInterval(R::week1), UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(168)));
    EXPECT_EQ(model.setSelectedType(T::wait), UnlockPolicy::waitToUnlock(10));
    EXPECT_EQ(model.setSelectedType(T::backoff), UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(168)));
    EXPECT_EQ(model.setSelectedType(T::instant), UnlockPolicy::instant());

    // Choosing what is already chosen writes nothing, so a stored base other than 5 survives it.
    UnlockPolicyEditorModel stored(UnlockPolicy::waitWithBackoff(30, ResetInterval::hours(72)));
    EXPECT_EQ(stored.setSelectedType(T::backoff), std::nullopt);
    EXPECT_EQ(stored.setResetInterval(R::days3), std::nullopt);
    EXPECT_EQ(UnlockPolicyEditorModel(UnlockPolicy::waitToUnlock(20)).setWaitSeconds(20), std::nullopt);
    EXPECT_EQ(ScheduleEditorModel(BlockSchedule::always()).setAlways(true), std::nullopt);
}

// toggled returns the new set, or nullopt when the tap would remove the only selected day. Tapping
// into an empty set adds the day.
TEST(DayOfWeekSelectionTest, NeverRemovesTheLastDay) {
    using D = DayOfWeek;
    const struct {
        DaySet before;
        D tap;
        std::optional<DaySet> after;
    } cases[] = {
        {{D::wednesday}, D::wednesday, std::nullopt},
        {{D::wednesday}, D::thursday, DaySet{D::wednesday, D::thursday}},
        {{}, D::monday, DaySet{D::monday}},
        {{D::sunday, D::monday}, D::monday, DaySet{D::sunday}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DayOfWeekSelection::toggled(c.before, c.tap), c.after);
    }
    EXPECT_EQ(DayOfWeekSelection::dayOrder().front(), D::monday);
    EXPECT_EQ(DayOfWeekSelection::dayOrder().back(), D::sunday);
}

// moved follows list-move rules: the destination is an index into the list before the move, and
// sources keep their order. A move to an item's own index, or to the one just after it, changes
// nothing. Moving a and c to 4 gives bdac.
TEST(GroupOrderTest, MovesLikeAListAndSizesTheList) {
    std::vector<BlockRuleGroup> groups;
    for (const char* name : {"a", "b", "c", "d"}) {
        groups.push_back(BlockRuleGroup{Uuid::random(), name, true, {}, false, {}, {}, {}, {}});
    }
    auto names = [](const std::vector<BlockRuleGroup>& gs) {
        std::string s;
        for (const auto& g : gs) {
            s += g.name;
        }
        return s;
    };
    const struct {
        std::set<std::size_t> source;
        std::size_t destination;
        const char* expected;
    } cases[] = {{{0}, 2, "bacd"}, {{3}, 0, "dabc"}, {{0, 2}, 4, "bdac"}, {{1}, 1, "abcd"}, {{1}, 2, "abcd"}};
    for (const auto& c : cases) {
        EXPECT_EQ(names(GroupOrder::moved(groups, c.source, c.destination)), c.expected) << c.expected;
    }
    // The cases fit 52 for one row plus 32 for each further row: 2 rows give 84 and 10 give 340.
    // That is the most the list grows, since 15 rows also give 340.
    const std::pair<std::size_t, int> heights[] = {{1, 52}, {2, 84}, {10, 340}, {15, 340}};
    for (const auto& [count, height] : heights) {
        EXPECT_EQ(GroupOrder::listHeight(count), height) << count;
    }
}

// text joins the schedule, the unlock policy and, when the group has a redirect URL, a redirect
// note, using a spaced middle dot. Every day with the 0-0 window reads as always, and a second
// window shows as the first plus a more note. Days print in set order, Sunday before Wednesday.
// Minutes print as hours with two-digit minutes, so 545 reads 9:05 and an overnight 1320-360 reads
// 22:00-6:00. No days print the none text, and no windows print no times.
TEST(GroupSummaryTest, JoinsScheduleUnlockAndRedirect) {
    Localizer localizer;
    const auto en = LanguagePreference::english();
    auto t = [&](const LocalizedString& s) { return localizer.text(s, en); };
    namespace S = Strings::Schedule::Summary;
    const QString dot = QStringLiteral(" \u00B7 ");
    auto recurring = [](DaySet days, std::vector<TimeWindow> windows) {
        return BlockSchedule::recurring(RecurringSchedule{std::move(days), std::move(windows)});
    };
    const struct {
        BlockSchedule schedule;
        UnlockPolicy policy;
        bool redirect;
        QString expected;
    } cases[] = {
        {BlockSchedule::always(), UnlockPolicy::instant(), false,
         t(S::always()) + dot + t(Strings::Unlock::Summary::instant())},
        {recurring(DayOfWeekGroups::allDays(), {{0, 0}}), UnlockPolicy::waitToUnlock(10), false,
         t(S::always()) + dot + t(Strings::Unlock::Summary::wait(10))},
        {recurring(DayOfWeekGroups::weekdays(), {{540, 720}, {780, 1020}}),
         UnlockPolicy::waitWithBackoff(5, {}), true,
         t(S::weekdays()) + " 9:00-12:00 " + t(Strings::RuleDetail::Summary::timeWindowMore()) + dot +
             t(Strings::Unlock::Summary::backoff(5)) + dot + t(Strings::RuleDetail::Summary::redirect())},
        {recurring({DayOfWeek::wednesday, DayOfWeek::sunday}, {{1320, 360}}), UnlockPolicy::instant(), false,
         t(Strings::Domain::DayShort::sunday()) + "," + t(Strings::Domain::DayShort::wednesday()) +
             " 22:00-6:00" + dot + t(Strings::Unlock::Summary::instant())},
        {recurring({}, {{545, 1050}}), UnlockPolicy::instant(), false,
         t(S::none()) + " 9:05-17:30" + dot + t(Strings::Unlock::Summary::instant())},
        {recurring(DayOfWeekGroups::weekend(), {}), UnlockPolicy::instant(), false,
         t(S::weekends()) + dot + t(Strings::Unlock::Summary::instant())},
    };
    for (const auto& c : cases) {
        // Only the schedule, policy and redirect vary between cases; the redirect URL is set just
        // to turn on the last part.
        const BlockRuleGroup group{
            Uuid::random(), "G",
            true,           {},
            false,          c.schedule,
            c.policy,       c.redirect ? Url::parse("https://r.example/") : std::nullopt,
            std::nullopt};
        EXPECT_EQ(GroupSummary::text(group, localizer, en), c.expected);
    }
}

} // namespace
} // namespace kivo
