/*
 * Builds the named screenshot scenes: each entry pairs a name and flags with a function that puts
 * the app into a given state and returns the widget to capture. Scene functions share the
 * DesktopShell and the ManualClock handed to them. They open section pages through page(), which
 * parents each page's host window to the main window. Rule scenes first seed the store with
 * studyGroup(). The unseen-browser scenes also drive the browser monitor through
 * afterUnseenBrowsersNamed() before returning.
 */
#include "ScreenScenes.h"

#include "app/brightness/BrightnessTriggerStore.h"
#include "app/rules/BlockRuleStore.h"
#include "app/rules/PatternEditPresenter.h"
#include "app/shell/AppDelegate.h"
#include "browser-monitor/BrowserMonitor.h"
#include "core/ManualClock.h"
#include "ui/brightness/BrightnessTriggerPage.h"
#include "ui/more/MorePage.h"
#include "ui/rules/PatternEditSheet.h"
#include "ui/rules/RuleDetailPage.h"
#include "ui/rules/RulesPage.h"
#include "ui/screens/ScreenPages.h"
#include "ui/shell/DesktopShell.h"
#include "ui/shell/MainWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>

namespace kivo {
namespace {

// A section page in a window of the main window's size; it goes with the main window.
template <class Page> Page* page(DesktopShell& shell, QWidget* (*build)(UiContext&)) {
    // The builder gets the shell's UiContext and returns a host widget, which may wrap the Page
    // rather than be it.
    QWidget* host = build(shell.context());
    // Qt::Window keeps the host a separate top-level window while the main window owns it and
    // deletes it.
    host->setParent(&shell.mainWindow(), Qt::Window);
    host->resize(shell.mainWindow().size());
    host->show();
    // Returns the first Page found under the host; findChild gives nullptr if none exists, and
    // every caller dereferences the result at once.
    return host->findChild<Page*>();
}

// The rule set a user has after a few minutes: a second group with patterns of both kinds.
Uuid studyGroup(DesktopShell& shell) {
    auto& store = shell.delegate().store();
    // Two days, each with two ranges, so the detail page has more than one range to list.
    const auto week = BlockSchedule::recurring(
        RecurringSchedule{{DayOfWeek::monday, DayOfWeek::wednesday}, {{540, 720}, {780, 1020}}});
    // Holds one enabled block rule, one rule with its flag off that carries a redirect URL, and
    // one allow rule. The name keeps literal <b> tags.
    BlockRuleGroup group{Uuid::random(),
                         "Study <b>hours</b>",
                         true,
                         {BlockRule{Uuid::random(), "*news.example/*", true, RuleAction::block, {}, {}},
                          BlockRule{Uuid::random(), "*video.example/shorts/*", false, RuleAction::block,
                                    Url::parse("https://focus.example/"), true},
                          BlockRule{Uuid::random(), "news.example/weather", true, RuleAction::allow, {}, {}}},
                         false,
                         week,
                         UnlockPolicy::waitWithBackoff(5, ResetInterval::hours(24)),
                         Url::parse("https://focus.example/"),
                         true};
    // The id is read from the local copy after adding, so the caller gets the id of the group now
    // in the store.
    store.addGroup(group);
    return group.id;
}

// The bus is read when the rule screens are shown; a browser is named at the reading a few seconds later.
QWidget* afterUnseenBrowsersNamed(DesktopShell& shell, ManualClock& clock, QWidget* shown) {
    auto& monitor = shell.delegate().browserMonitor();
    // Spins the event loop for at most 2000 ms while a read is in progress, handing Qt up to 20 ms
    // per turn, so a stuck read cannot hang the scene.
    const auto settle = [&] {
        QElapsedTimer t;
        t.start();
        while (monitor.isReadingUnseenBrowsers() && t.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Lets the read started when the page was shown finish before time moves on.
    settle();
    // Moving the manual clock by one read interval brings on the next reading; the second settle
    // waits for it.
    clock.advance(UnseenBrowsers::kReadInterval);
    settle();
    // Returns its argument unchanged so a scene can wrap its builder call in this function.
    return shown;
}

RuleDetailPage* detail(DesktopShell& shell) {
    const Uuid id = studyGroup(shell);
    // Opens the group just added, so callers always see the seeded study group.
    return page<RulesPage>(shell, &ScreenPages::rules)->openGroup(id);
}

} // namespace

std::vector<Scene> screenScenes() {
    return {
        {"screen-rules", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             studyGroup(s);
             return page<RulesPage>(s, &ScreenPages::rules)->window();
         }},
        {"screen-rule-detail", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* { return detail(s)->window(); }},
        {"screen-rules-automation-denied", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // No studyGroup() call here, so the page lists only the groups already in the store.
             return page<RulesPage>(s, &ScreenPages::rules)->window();
         },
         true},
        {"screen-rule-detail-automation-denied", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* { return detail(s)->window(); }, true},
        {"screen-rules-wayland-unseen", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             return afterUnseenBrowsersNamed(s, clock, page<RulesPage>(s, &ScreenPages::rules)->window());
         },
         false, true},
        {"screen-rule-detail-wayland-unseen", true, false,
         [](DesktopShell& s, ManualClock& clock) -> QWidget* {
             return afterUnseenBrowsersNamed(s, clock, detail(s)->window());
         },
         false, true},
        {"sheet-group-add", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             return page<RulesPage>(s, &ScreenPages::rules)->openAddSheet();
         }},
        {"sheet-group-settings", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* { return detail(s)->openSettingsSheet(); }},
        {"sheet-group-reorder", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             studyGroup(s);
             return page<RulesPage>(s, &ScreenPages::rules)->openReorderSheet();
         }},
        {"sheet-pattern-add", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // The cast assumes openAddSheet() returns a PatternEditSheet.
             auto* sheet = static_cast<PatternEditSheet*>(detail(s)->openAddSheet());
             // The typed text mixes letter case and includes a scheme and a query, so the sheet
             // shows how it takes such input.
             sheet->typePattern(QStringLiteral("HTTPS://Video.example/shorts/?t=1"));
             return sheet;
         }},
        {"sheet-pattern-refused", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             auto* sheet = static_cast<PatternEditSheet*>(detail(s)->openAddSheet());
             sheet->typePattern(QStringLiteral("*.com"));
             // Save is clicked after typing, so the capture shows the sheet's response to that
             // pattern.
             sheet->saveButton()->click();
             return sheet;
         }},
        {"sheet-pattern-edit", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             RuleDetailPage* d = detail(s);
             const auto& groups = s.delegate().store().groups();
             // Takes the last group to be the one detail() just added; index 1 is its second rule,
             // the shorts pattern with the redirect.
             return d->openEditSheet(groups.back().rules[1].id);
         }},
        {"screen-display", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             return page<BrightnessTriggerPage>(s, &ScreenPages::display)->window();
         }},
        {"sheet-trigger-add", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             return page<BrightnessTriggerPage>(s, &ScreenPages::display)->openAddSheet();
         }},
        {"sheet-trigger-edit", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             // front() needs at least one trigger already in the store; this scene adds none
             // itself.
             const Uuid id = s.delegate().brightnessTriggerStore().triggers().front().id();
             return page<BrightnessTriggerPage>(s, &ScreenPages::display)->openEditSheet(id);
         }},
        {"screen-more", true, false,
         [](DesktopShell& s, ManualClock&) -> QWidget* {
             return page<MorePage>(s, &ScreenPages::more)->window();
         }},
    };
}

} // namespace kivo
