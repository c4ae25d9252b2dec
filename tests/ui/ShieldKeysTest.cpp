#include "app/rules/BlockRuleStore.h"
#include "app/shell/AppDelegate.h"
#include "app/shield/ShieldOverlayController.h"
#include "support/TestSupport.h"
#include "ui/ShellRig.h"
#include "ui/components/SpokenNotice.h"
#include "ui/shell/MainWindow.h"
#include "ui/shield/GnomeShellShieldWindowSystem.h"
#include "ui/shield/QtShieldWindowSystem.h"
#include "ui/shield/ShieldVeil.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace kivo {
namespace {

// Launches the shell and puts the shield up for a 30-second wait.
AppDelegate& presentShield(test::ShellRig& rig) {
    rig.shell->launch();
    auto& d = rig.shell->delegate();
    auto group = d.store().groups().front();
    group.unlockPolicy = UnlockPolicy::waitToUnlock(30);
    d.store().replaceGroup(group.id, group);
    d.overlayController().present(group, d.store(), [](BlockRuleStore&) {});
    return d;
}

// The grab brings every key to Kivo, where Qt hands it to the focused window, which need not be a veil.
TEST(Shield, KeysForAWindowUnderTheVeilsGoNowhereExceptEscapeAndTheGrabRetryEnds) {
    test::ShellRig rig;
    auto& d = presentShield(rig);
    auto& shield = rig.shell->shieldWindows();
    ASSERT_TRUE(d.overlayController().isShown());

    // The offscreen platform grants no grab: the retry gives up and leaves no timer running.
    EXPECT_TRUE(test::waitUntil([&] { return !shield.isRetryingGrab(); }, std::chrono::seconds(5)));
    EXPECT_FALSE(shield.isGrabbing());

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool shieldStays;
    } rows[] = {{Qt::Key_A, Qt::NoModifier, true}, {Qt::Key_Escape, Qt::NoModifier, false}};
    for (const auto& row : rows) {
        QTest::keyClick(&rig.shell->mainWindow(), row.key, row.modifiers);
        test::processEvents();
        EXPECT_EQ(d.overlayController().isShown(), row.shieldStays) << row.key;
    }
    EXPECT_FALSE(shield.isRetryingGrab());
}

// What a screen reader finds on a veil besides its buttons: role, name and description of each element.
std::vector<std::string> readOut(QWidget* veil) {
    std::vector<std::string> found;
    std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child->role() != QAccessible::PushButton)
                found.push_back((child->role() == QAccessible::StaticText ? "text " : "other ") +
                                child->text(QAccessible::Name).toStdString() + ": " +
                                child->text(QAccessible::Description).toStdString());
            visit(child);
        }
    };
    visit(QAccessible::queryAccessibleInterface(veil));
    return found;
}

// The countdown's digits are painted: a screen reader reads them from the primary veil, a dialog that
// its ring labels with the seconds left at every tick, and that says what the wait is for. The seconds
// are announced only at the ticks CountdownAnnouncement picks.
TEST(Shield, ThePrimaryVeilReadsOutTheRemainingSecondsAtEachTickAndNoOtherVeilCountsDown) {
    test::ShellRig rig;
    auto& d = presentShield(rig);
    ASSERT_EQ(rig.shell->shieldWindows().veils().size(), 1u);
    ShieldVeil* primary = rig.shell->shieldWindows().veils().front();
    ShieldVeil other(d.overlayController(), false, true, [] {},
                     {"Kivo",
                      "Keep Blocking",
                      "Countdown",
                      [](qint64 s) { return QString::number(s); },
                      [](const QString& group) { return group; },
                      "Escape",
                      {}});
    QAccessibleInterface* veil = QAccessible::queryAccessibleInterface(primary);
    EXPECT_EQ(veil->role(), QAccessible::Dialog);
    EXPECT_EQ(veil->text(QAccessible::Description).toStdString(),
              "Waiting to unlock " + d.overlayController().targetGroup()->name +
                  ". Keep Blocking or Escape keeps it blocked.");
    const auto labels = veil->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    auto* notice = primary->findChild<SpokenNotice*>();
    ASSERT_NE(notice, nullptr);

    const struct {
        int seconds;
        const char* announced; // the last announcement by then
    } ticks[] = {{30, ""},
                 {29, ""},
                 {21, ""},
                 {20, "20 seconds remaining"},
                 {19, "20 seconds remaining"},
                 {5, "5 seconds remaining"},
                 {4, "4 seconds remaining"}};
    for (const auto& tick : ticks) {
        rig.clock.advance(
            std::chrono::seconds(d.overlayController().countdownState()->remainingSeconds - tick.seconds));
        EXPECT_EQ(labels.front().first->text(QAccessible::Name).toStdString(),
                  std::to_string(tick.seconds) + " seconds remaining");
        EXPECT_EQ(notice->accessibleName().toStdString(), tick.announced) << tick.seconds;
        EXPECT_EQ(readOut(&other), std::vector<std::string>{}) << "no countdown beside the primary";
    }
}

// GNOME Shell reports a key typed on its veils by keysym and its own modifier bits; the desktop's lock
// shortcut is matched as Qt names it.
TEST(Shield, KeysTheShellReportsAreMatchedAsQtNamesThem) {
    constexpr quint32 shift = 1u << 0, control = 1u << 2, alt = 1u << 3, mod4 = 1u << 6, super = 1u << 26;
    const struct {
        quint32 keysym, modifiers;
        std::optional<QKeyCombination> expected;
    } rows[] = {
        {'l', super, QKeyCombination(Qt::MetaModifier, Qt::Key_L)},
        {'l', mod4 | super, QKeyCombination(Qt::MetaModifier, Qt::Key_L)},
        {'L', shift | control | alt,
         QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::Key_L)},
        {'1', control, QKeyCombination(Qt::ControlModifier, Qt::Key_1)},
        {0xffbe + 11, 0, QKeyCombination(Qt::Key_F12)},
        {0x1008ff2d, 0, QKeyCombination(Qt::Key_ScreenSaver)},
        {0xff1b, 0, std::nullopt}, // Escape is the shield's own
        {0x4e00, super, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GnomeShellShieldWindowSystem::keyCombination(row.keysym, row.modifiers), row.expected)
            << std::hex << row.keysym << " " << row.modifiers;
}

} // namespace
} // namespace kivo
