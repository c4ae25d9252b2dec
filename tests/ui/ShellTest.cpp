/*
 * Tests the desktop application as a whole, each on a fresh ShellRig: sheets and the flows behind
 * them, the main window's language and onboarding handling, the shield's veils, and the automation
 * notice on the rule screens. A test drives the delegate's flows or sends keys with QTest. It then
 * pumps events with test::processEvents or polls with test::waitUntil, because sheets close and
 * pages are rebuilt on later turns of the event loop. Small helpers open a group page, open a
 * pattern sheet with its delete alert, gather the visible dialogs, and read the text a label
 * shows.
 */
#include "app/language/LanguageController.h"
#include "app/language/LocalizedStrings.h"
#include "app/onboarding/OnboardingController.h"
#include "app/rules/BlockRuleStore.h"
#include "app/sheets/EraseAllDataFlow.h"
#include "app/sheets/QuitConfirmationFlow.h"
#include "app/sheets/UninstallFlow.h"
#include "app/shell/AppDelegate.h"
#include "app/shield/ShieldOverlayController.h"
#include "browser-monitor/AccessibilityPermissionFlow.h"
#include "support/TestSupport.h"
#include "ui/ShellRig.h"
#include "ui/components/AutomationPermissionBanner.h"
#include "ui/onboarding/LanguageOnboardingPage.h"
#include "ui/rules/GroupSettingsSheet.h"
#include "ui/rules/PatternEditSheet.h"
#include "ui/rules/RuleDetailPage.h"
#include "ui/rules/RulesPage.h"
#include "ui/screens/ScreenPages.h"
#include "ui/sheets/AccessibilityPermissionSheet.h"
#include "ui/sheets/QuitConfirmationSheet.h"
#include "ui/sheets/SheetPresenter.h"
#include "ui/shell/MainContent.h"
#include "ui/shell/MainWindow.h"
#include "ui/shield/QtShieldWindowSystem.h"
#include "ui/shield/ShieldVeil.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace kivo {
namespace {

using test::ShellRig;

// The quit and erase-all-data flows are both started, then one way of closing is applied;
// afterwards neither flow may still run: no counting, no ticking, erase stage inactive.
TEST(Sheets, EveryWayOfClosingASheetEndsItsFlow) {
    struct Case {
        const char* name;
        std::function<void(QDialog*, ShellRig&)> close;
    };
    const Case cases[] = {
        {"escape", [](QDialog* d, ShellRig&) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QDialog* d, ShellRig&) { d->close(); }},
        {"window hidden", [](QDialog*, ShellRig& rig) { rig.shell->mainWindow().hide(); }},
        {"plain quit", [](QDialog* d, ShellRig&) { QTest::keyClick(d, Qt::Key_Q, Qt::ControlModifier); }},
    };
    // A fresh rig per case, so sheets and flows left by one case cannot affect the next.
    for (const auto& c : cases) {
        ShellRig rig;
        rig.shell->launch();
        auto& d = rig.shell->delegate();
        d.beginQuit(QuitSource::settings);
        d.beginEraseAllData();
        ASSERT_NE(rig.shell->mainWindow().sheets().quitSheet(), nullptr) << c.name;
        ASSERT_NE(rig.shell->mainWindow().sheets().eraseSheet(), nullptr) << c.name;
        c.close(rig.shell->mainWindow().sheets().eraseSheet(), rig);
        // Escape and the close box reach only the dialog they are given, so the quit sheet gets
        // the same treatment; hiding the window and Ctrl+Q must end both sheets with one action.
        if (std::string(c.name) == "escape" || std::string(c.name) == "close box")
            c.close(rig.shell->mainWindow().sheets().quitSheet(), rig);
        test::processEvents();
        EXPECT_FALSE(d.quitConfirmationFlow().state().isCounting()) << c.name;
        EXPECT_FALSE(d.quitConfirmationFlow().isTicking()) << c.name;
        EXPECT_TRUE(d.eraseAllDataFlow().stage().isInactive()) << c.name;
    }
}

// Opens the first group from the rules page shown after launch; front() needs the store to hold at
// least one group.
RuleDetailPage* seedGroupPage(ShellRig& rig) {
    auto* rules = rig.shell->mainWindow().mainContent()->currentPage()->findChild<RulesPage*>();
    return rules->openGroup(rig.shell->delegate().store().groups().front().id);
}

// A pattern sheet with typed text and its delete alert open on top of it.
QMessageBox* patternSheetWithDeleteAlert(ShellRig& rig) {
    const auto& group = rig.shell->delegate().store().groups().front();
    // The typed text is what the minimising test later expects the sheet to keep.
    auto* sheet = static_cast<PatternEditSheet*>(seedGroupPage(rig)->openEditSheet(group.rules.front().id));
    sheet->typePattern(QStringLiteral("typed.example"));
    sheet->deleteButton()->click();
    // Looked up by object name among the sheet's children; null if the delete button opened no
    // alert.
    return sheet->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
}

// Only dialogs visible now count, so ones hidden but not yet deleted pass as closed.
std::vector<QDialog*> visibleDialogs(ShellRig& rig) {
    std::vector<QDialog*> open;
    for (auto* d : rig.shell->mainWindow().findChildren<QDialog*>())
        if (d->isVisible())
            open.push_back(d);
    return open;
}

// In every case Ctrl+Q must minimise the window, close every visible dialog, stop the quit
// countdown and leave the groups unchanged.
TEST(Sheets, CtrlQEndsTheSheetInFrontAndPutsTheWindowAway) {
    struct Case {
        const char* name;
        std::function<QWidget*(ShellRig&)> open; // where the keys are typed
    };
    const Case cases[] = {
        {"no sheet", [](ShellRig& r) -> QWidget* { return &r.shell->mainWindow(); }},
        {"quit countdown",
         [](ShellRig& r) -> QWidget* {
             r.shell->delegate().beginQuit(QuitSource::settings);
             return r.shell->mainWindow().sheets().quitSheet();
         }},
        {"group sheet",
         [](ShellRig& r) -> QWidget* {
             auto* rules = r.shell->mainWindow().mainContent()->currentPage()->findChild<RulesPage*>();
             return static_cast<GroupSettingsSheet*>(rules->openAddSheet())->nameField();
         }},
        {"delete alert on a sheet", [](ShellRig& r) -> QWidget* { return patternSheetWithDeleteAlert(r); }},
    };
    for (const auto& c : cases) {
        ShellRig rig;
        rig.shell->launch();
        // Copied before the sheet opens, so the comparison at the end shows that neither the new
        // group sheet nor the pending delete saved anything.
        const auto groups = rig.shell->delegate().store().groups();
        QWidget* target = c.open(rig);
        ASSERT_NE(target, nullptr) << c.name;
        // The target's window is made active first, so the shortcut is handled as it would be for
        // a user typing into it.
        QApplication::setActiveWindow(target->window());
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_TRUE(test::waitUntil([&] { return rig.shell->mainWindow().isMinimized(); })) << c.name;
        EXPECT_TRUE(visibleDialogs(rig).empty()) << c.name;
        EXPECT_FALSE(rig.shell->delegate().quitConfirmationFlow().state().isCounting()) << c.name;
        EXPECT_TRUE(rig.shell->delegate().store().groups() == groups)
            << c.name << ": nothing saved or deleted";
    }
}

TEST(Sheets, MinimisingAndRestoringLeavesSheetsAndCountdownsAsTheyWere) {
    ShellRig rig;
    rig.shell->launch();
    auto& window = rig.shell->mainWindow();
    auto& quit = rig.shell->delegate().quitConfirmationFlow();
    rig.shell->delegate().beginQuit(QuitSource::settings);
    // QPointer turns null if the widget is deleted, so the checks after the window closes never
    // touch a freed alert or sheet.
    QPointer<QMessageBox> alert = patternSheetWithDeleteAlert(rig);
    ASSERT_NE(alert, nullptr);
    QPointer<PatternEditSheet> sheet = qobject_cast<PatternEditSheet*>(alert->parentWidget());
    ASSERT_NE(sheet, nullptr);

    window.showMinimized();
    test::processEvents();
    // Two seconds pass while minimised; reading 8 afterwards means a countdown that started at 10
    // went on counting rather than pausing or restarting.
    rig.clock.advance(std::chrono::seconds(2));
    window.showNormal();
    test::processEvents();
    EXPECT_TRUE(quit.state().isCounting());
    EXPECT_EQ(quit.state().countdown()->remainingSeconds, 8);
    ASSERT_NE(window.sheets().quitSheet(), nullptr);
    ASSERT_TRUE(sheet && alert);
    EXPECT_TRUE(sheet->isVisible() && alert->isVisible());
    EXPECT_EQ(sheet->patternField()->text(), "typed.example");

    // Putting the window away (closing it) ends them all, the alert with its sheet.
    window.close();
    // Either outcome passes below: a sheet or alert that was deleted, or one that is only hidden.
    test::processEvents();
    EXPECT_FALSE(quit.state().isCounting());
    EXPECT_TRUE(!sheet || !sheet->isVisible());
    EXPECT_TRUE(!alert || !alert->isVisible());
    EXPECT_TRUE(visibleDialogs(rig).empty());
}

// Return typed on the focused Cancel goes to the default button, Quit, which is still disabled
// during the countdown; if Cancel had taken it, the countdown would have stopped.
TEST(Sheets, ReturnInTheQuitSheetIsItsDefaultButtonEvenWithCancelFocused) {
    ShellRig rig;
    rig.shell->launch();
    rig.shell->delegate().beginQuit(QuitSource::settings);
    auto* sheet = static_cast<QuitConfirmationSheet*>(rig.shell->mainWindow().sheets().quitSheet());
    QApplication::setActiveWindow(sheet);
    sheet->cancelButton()->setFocus();
    QTest::keyClick(sheet->cancelButton(), Qt::Key_Return); // Quit is still disabled: nothing happens
    test::processEvents();
    EXPECT_TRUE(rig.shell->delegate().quitConfirmationFlow().state().isCounting());
}

// confirm() ends the flow from inside, so the sheet must close without cancelling; a single trash
// request shows the uninstall ran once and was not undone.
TEST(Sheets, AFlowThatEndsItselfClosesItsSheetWithoutCancelling) {
    ShellRig rig;
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    d.beginUninstall();
    ASSERT_NE(rig.shell->mainWindow().sheets().uninstallSheet(), nullptr);
    d.uninstallFlow().confirm();
    test::processEvents();
    EXPECT_EQ(rig.shell->mainWindow().sheets().uninstallSheet(), nullptr);
    EXPECT_EQ(rig.ports.trash.requests().size(), 1) << "the uninstall ran, once";
}

TEST(Sheets, ShowDuringOnboardingAndSurviveALanguageChange) {
    // An empty document has no onboarding version, so the shell starts in onboarding and has no
    // main content.
    ShellRig rig(nlohmann::json::object());
    rig.shell->launch();
    auto& window = rig.shell->mainWindow();
    ASSERT_EQ(window.mainContent(), nullptr) << "onboarding first";
    rig.shell->delegate().requestQuit(); // the tray's Quit
    ASSERT_NE(window.sheets().quitSheet(), nullptr);
    EXPECT_TRUE(window.sheets().quitSheet()->isVisible());
    // The sheet must outlive the language switch, and its countdown must keep running through it.
    rig.shell->delegate().languageController().setLanguage(LanguagePreference::japanese());
    test::processEvents();
    EXPECT_TRUE(rig.shell->delegate().quitConfirmationFlow().state().isCounting());
    EXPECT_NE(window.sheets().quitSheet(), nullptr);
}

// What a label shows, its markup read.
QString shownText(const QLabel& label) {
    // Rich text is parsed as HTML, so its tags are dropped and entities read; plain text is kept
    // as is. For "Example <b>Browser</b>", the tags survive only where the label did not read them
    // as markup.
    QTextDocument shown;
    if (label.textFormat() == Qt::RichText) {
        shown.setHtml(label.text());
    } else {
        shown.setPlainText(label.text());
    }
    return shown.toPlainText();
}

TEST(Sheets, AnAccessibilityPromptBringsAHiddenWindowUp) {
    ShellRig rig;
    // An untrusted world makes the accessibility prompt needed, and launch(false) starts with the
    // window hidden.
    rig.ports.world.setTrusted(false);
    rig.shell->launch(false);
    auto& window = rig.shell->mainWindow();
    ASSERT_FALSE(window.isVisible());
    rig.shell->delegate().accessibilityFlow().requestPrompt("org.example.browser", "Example <b>Browser</b>");
    test::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating) == false) << "the attribute is put back";
    auto* sheet = window.sheets().accessibilitySheet();
    ASSERT_NE(sheet, nullptr);
    int sawName = 0;
    for (auto* label : sheet->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue; // an icon
        // Plain text, or rich text for the catalog's emphasis: never left for Qt to guess.
        EXPECT_NE(label->textFormat(), Qt::AutoText);
        // Counts labels showing the name with its tags intact, which holds only where the name was
        // not taken as markup.
        sawName += shownText(*label).contains("<b>Browser</b>") ? 1 : 0;
    }
    EXPECT_EQ(sawName, 3) << "the browser's name is shown as typed in the title, the description and a step";
}

TEST(Sheets, EachPromptSaysWhatHoldsForItsBrowser) {
    // Only a Chromium-family browser must be restarted; only Firefox is told it follows the switch at once.
    const struct {
        const char* bundleId;
        bool asksForRestart;
        bool followsAtOnce;
    } cases[] = {{"com.google.Chrome", true, false},
                 {"com.brave.Browser", true, false},
                 {"org.mozilla.firefox", false, true},
                 {"org.example.browser", false, false}};
    // Each case gets its own rig, so a prompt for one browser cannot leave text behind for the
    // next.
    for (const auto& c : cases) {
        ShellRig rig;
        rig.ports.world.setTrusted(false);
        rig.shell->launch();
        rig.shell->delegate().accessibilityFlow().requestPrompt(c.bundleId, "Xyz");
        test::processEvents();
        auto* sheet = rig.shell->mainWindow().sheets().accessibilitySheet();
        ASSERT_NE(sheet, nullptr) << c.bundleId;
        bool sawRestart = false;
        bool sawFollows = false;
        for (auto* label : sheet->findChildren<QLabel*>()) {
            const QString text = shownText(*label);
            sawRestart = sawRestart || text.contains("--force-renderer-accessibility");
            // The step that tells a browser it follows the switch at once is the one numbered "2."
            // that names the browser.
            sawFollows = sawFollows || (text.startsWith("2.") && text.contains("Xyz"));
            // The browser is called "Xyz" here, so any "Firefox" would be some other browser being
            // named.
            EXPECT_FALSE(text.contains("Firefox")) << c.bundleId << ": no other browser is named";
        }
        EXPECT_EQ(sawRestart, c.asksForRestart) << c.bundleId;
        EXPECT_EQ(sawFollows, c.followsAtOnce) << c.bundleId;
    }
}

TEST(Sheets, TheExtensionsStepSaysWhatIsLeftInEachStateAndItsButtonTurnsItOn) {
    using State = ShellExtensionPort::State;
    namespace E = Strings::Permissions::ShellExtension;
    const struct {
        bool trusted;
        State state;
        bool allOff;
        const LocalizedString& text;
        bool button;
    } cases[] = {
        {true, State::disabled, false, E::disabled(), true},
        {false, State::disabled, true, E::allOff(), true},
        {true, State::needsLogOut, false, E::needsLogOut(), false},
        {false, State::notInstalled, false, E::notInstalled(), false},
        {true, State::failed, false, E::failed(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.key());
        ShellRig rig;
        rig.ports.world.setTrusted(c.trusted);
        // allOff is true only in the untrusted disabled case, which must show the all-off text
        // rather than the plain disabled one.
        rig.ports.shellExtension.setShell(c.state, c.allOff);
        rig.shell->launch();
        const auto text = [&](const LocalizedString& s) {
            return rig.shell->localizer().text(s, rig.shell->delegate().languageController().current());
        };
        rig.shell->delegate().accessibilityFlow().requestPrompt("org.mozilla.firefox", "Firefox");
        test::processEvents();
        auto* sheet = qobject_cast<AccessibilityPermissionSheet*>(
            rig.shell->mainWindow().sheets().accessibilitySheet());
        ASSERT_NE(sheet, nullptr);
        // Each call reads the visible labels again, so it reflects the sheet after the button is
        // clicked.
        const auto shown = [sheet] {
            QStringList texts;
            for (auto* label : sheet->findChildren<QLabel*>()) {
                if (label->isVisibleTo(sheet))
                    texts << shownText(*label);
            }
            return texts;
        };
        // Where accessibility is on the extension's step is the only one, under a title of its own.
        const QString step = (c.trusted ? QStringLiteral("1.  ") : QStringLiteral("4.  ")) + text(c.text);
        EXPECT_TRUE(shown().contains(step)) << shown().join('\n').toStdString();
        EXPECT_EQ(shown().contains(text(E::title())), c.trusted);
        EXPECT_EQ(sheet->grantButton()->isVisibleTo(sheet), !c.trusted);
        auto* button = sheet->enableExtensionButton();
        EXPECT_EQ(button->isVisibleTo(sheet), c.button);
        EXPECT_EQ(button->accessibleName(), text(E::A11y::enable()));
        // Only the disabled states show the button; the rest stop here.
        if (!c.button)
            continue;
        button->click();
        test::processEvents();
        EXPECT_EQ(rig.ports.shellExtension.enableCount(), 1);
        // When trusted, enabling was the only thing left, so the sheet closes; when not, step 4
        // changes to the enabled text and the button hides.
        if (c.trusted) {
            EXPECT_EQ(rig.shell->mainWindow().sheets().accessibilitySheet(), nullptr)
                << "nothing is left to do";
        } else {
            EXPECT_TRUE(shown().contains(QStringLiteral("4.  ") + text(E::enabled())));
            EXPECT_FALSE(button->isVisibleTo(sheet));
        }
    }
}

TEST(MainWindow, LanguageChangeRebuildsTheContentOnALaterTurn) {
    ShellRig rig;
    rig.shell->launch();
    auto& window = rig.shell->mainWindow();
    window.mainContent()->select(SidebarItem::more);
    QPointer<QWidget> before = window.content();
    rig.shell->delegate().languageController().setLanguage(LanguagePreference::korean());
    // setLanguage does not swap the content at once; the rebuild runs on a later event turn, so
    // the old widget is still in place right after.
    EXPECT_EQ(window.content(), before.data()) << "not inside the change handler";
    test::processEvents();
    ASSERT_NE(window.mainContent(), nullptr);
    EXPECT_NE(window.content(), before.data());
    // Was more before the rebuild; the new content starts on rules.
    EXPECT_EQ(window.mainContent()->selectedItem(), SidebarItem::rules) << "view state starts over";
    EXPECT_EQ(window.mainContent()->sidebar()->item(0)->text(),
              rig.shell->localizer().text(Strings::Sidebar::rules(), LanguagePreference::korean()));
}

TEST(MainWindow, QtsOwnTextsFollowTheInterfaceLanguageFromTheStart) {
    ShellRig rig(
        nlohmann::json{{"kivo.onboardingCompletedVersion", 1}, {"kivo.languagePreference", "japanese"}});
    rig.shell->launch();
    // A new QLineEdit menu on each call shows the texts Qt would use right now.
    const auto menuTexts = [] {
        QLineEdit field(QStringLiteral("text"));
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
        return texts;
    };
    // Japanese is set in the stored preference, so this checks the very first language, before any
    // call to setLanguage.
    EXPECT_TRUE(menuTexts().contains(QStringLiteral("元に戻す(&U)"))) << menuTexts().join(' ').toStdString();
    const struct {
        LanguagePreference language;
        QString undo;
    } cases[] = {{LanguagePreference::korean(), QStringLiteral("실행 취소(&U)")},
                 {LanguagePreference::simplifiedChinese(), QStringLiteral("撤消(&U)")},
                 {LanguagePreference::traditionalChinese(), QStringLiteral("復原(&U)")},
                 {LanguagePreference::english(), QStringLiteral("&Undo")}};
    // Each switch must take effect in Qt's own texts in the same order, ending back at English
    // "&Undo".
    for (const auto& c : cases) {
        rig.shell->delegate().languageController().setLanguage(c.language);
        EXPECT_TRUE(menuTexts().contains(c.undo)) << menuTexts().join(' ').toStdString();
    }
}

TEST(MainWindow, ReturnOnTheLanguagePageCompletesOnboarding) {
    ShellRig rig(nlohmann::json::object());
    rig.shell->launch();
    auto& window = rig.shell->mainWindow();
    QApplication::setActiveWindow(&window);
    auto* page = qobject_cast<LanguageOnboardingPage*>(window.content());
    ASSERT_NE(page, nullptr);
    page->picker()->setFocus();
    // Return on the picker completes onboarding at once, while the main content appears only on a
    // later turn, hence the wait below.
    QTest::keyClick(page->picker(), Qt::Key_Return);
    EXPECT_TRUE(rig.shell->delegate().onboardingController().isCompleted());
    EXPECT_EQ(rig.defaults.value("kivo.onboardingCompletedVersion"), nlohmann::json(1));
    EXPECT_TRUE(test::waitUntil([&] { return window.mainContent() != nullptr; }));
}

TEST(MainWindow, TheLanguagePageFitsAndKeepsTheKeyboardAcrossALanguagePick) {
    ShellRig rig(nlohmann::json::object());
    rig.shell->launch();
    auto& window = rig.shell->mainWindow();
    QApplication::setActiveWindow(&window);
    QPointer<LanguageOnboardingPage> page = qobject_cast<LanguageOnboardingPage*>(window.content());
    ASSERT_NE(page, nullptr);
    test::processEvents();
    const QPushButton* next = page->continueButton();
    // Distance from the continue button's bottom edge, mapped into window coordinates, to the
    // window's bottom: for a 480-high window with the edge at y 440, that is 40.
    const int bottomInset = window.height() - (next->mapTo(&window, QPoint(0, next->height())).y());
    EXPECT_GE(window.height(), 480);
    EXPECT_GE(bottomInset, 32);

    page->picker()->setFocus();
    // Down picks another language, and the page is rebuilt in it.
    QTest::keyClick(page->picker(), Qt::Key_Down); // another language: the page is built again
    ASSERT_TRUE(
        test::waitUntil([&] { return window.content() != page.data() && window.content()->isVisible(); }));
    auto* again = qobject_cast<LanguageOnboardingPage*>(window.content());
    ASSERT_NE(again, nullptr);
    // The rebuilt page's picker must have the focus, so Return goes on working without a click.
    EXPECT_EQ(QApplication::focusWidget(), again->picker());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(rig.shell->delegate().onboardingController().isCompleted());
}

TEST(MainWindow, ErasingAllDataReturnsToOnboarding) {
    ShellRig rig;
    rig.shell->launch();
    // Erasing removes the onboarding mark as well, so the window returns to the onboarding page.
    rig.shell->delegate().eraseAllData();
    test::processEvents();
    EXPECT_EQ(rig.shell->mainWindow().mainContent(), nullptr);
    EXPECT_EQ(rig.shell->mainWindow().content()->objectName(), "onboarding");
}

TEST(Shield, ARefusedQuitKeepsTheVeilsAndAVeilHiddenFromOutsideComesBack) {
    ShellRig rig;
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    auto group = d.store().groups().front();
    // A 30-second wait policy is stored on the group, so the shield cannot be dismissed just by
    // waiting it out.
    group.unlockPolicy = UnlockPolicy::waitToUnlock(30);
    d.store().replaceGroup(group.id, group);
    bool unlocked = false;
    d.overlayController().present(group, d.store(), [&](BlockRuleStore&) { unlocked = true; });
    auto veils = rig.shell->shieldWindows().veils();
    ASSERT_FALSE(veils.empty());

    // Quitting is refused while the shield is up; without a tray the window is only minimised.
    EXPECT_FALSE(rig.shell->requestTermination(TerminationReason::userInitiated));
    test::processEvents();
    // Without a tray (as here) the window is minimised rather than hidden, so it can still be reached.
    EXPECT_TRUE(rig.shell->mainWindow().isMinimized());
    for (auto* veil : rig.shell->shieldWindows().veils())
        EXPECT_TRUE(veil->isVisible()) << "the shield stays up";

    QPointer<ShieldVeil> first = rig.shell->shieldWindows().veils().front();
    // The veil must show itself again by itself; a close is refused outright.
    first->hide(); // as a window manager or a tool would
    EXPECT_TRUE(test::waitUntil([&] { return first && first->isVisible(); }));
    first->close();
    EXPECT_TRUE(first->isVisible()) << "close requests are refused";

    // Escape ends the shield without unlocking, and the veil is deleted later rather than in its
    // own handler.
    QTest::keyClick(first.data(), Qt::Key_Escape);
    EXPECT_FALSE(d.overlayController().isShown());
    EXPECT_TRUE(first) << "never deleted inside its own key handler";
    test::processEvents();
    // Runs the deferred deletes queued by the Escape handler, after which the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(unlocked);
}

TEST(RuleScreens, TheAutomationNoticeNamesTheDeniedBrowsersAndItsButtonOpensTheSettings) {
    ShellRig rig;
    // Two browsers with denied automation consent, which the monitor must report before the
    // screens are built.
    for (const char* browser : {"com.google.Chrome", "com.brave.Browser"}) {
        rig.ports.world.addBrowser(browser, {});
        rig.ports.world.setConsent(browser, SimulatedBrowserWorld::Consent::denied);
    }
    rig.shell->launch();
    ASSERT_TRUE(test::waitUntil(
        [&] { return rig.shell->delegate().browserMonitor().deniedBrowserNames().size() == 2; }));
    // A separate host for the rules screen, owned by the unique_ptr, so the banner on both list
    // and detail pages can be checked.
    std::unique_ptr<QWidget> host(ScreenPages::rules(rig.shell->context()));
    auto* rules = host->findChild<RulesPage*>();
    RuleDetailPage* detail = rules->openGroup(rig.shell->delegate().store().groups().front().id);
    const auto& localizer = rig.shell->delegate().localizer();
    int opens = 0;
    for (QWidget* screen : {static_cast<QWidget*>(rules->listPage()), static_cast<QWidget*>(detail)}) {
        auto* banner = screen->findChild<AutomationPermissionBanner*>();
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->title()->text(),
                  localizer.text(Strings::Permissions::Automation::title(), LanguagePreference::english()));
        // The message must hold both names in the joined form the catalog produces.
        EXPECT_TRUE(banner->message()->text().contains(QString::fromUtf8("Chrome\u30FBBrave")));
        banner->openSettingsButton()->click();
        // Each click adds one open: 1 after the list page's banner, 2 after the detail page's.
        EXPECT_EQ(rig.ports.world.callCounts().automationSettingsOpens, ++opens);
    }
}

} // namespace
} // namespace kivo
