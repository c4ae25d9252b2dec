/*
 * Drives a MorePage and the UpdateDialog it opens through the rig's updater session, checking that
 * what the user sees follows each stage of that session. The first test opens the dialog from the
 * updates button, then steps the session through checks, an available update and two failures. It
 * compares the message, the details shown as plain text, whether Install is visible and the close
 * button's label. It then requests an install, checks that closing is blocked while installing,
 * and checks that a second click reuses the dialog and that closing dismisses the session. The
 * second test ties the updates button and its explanation label to the session's stage and
 * readiness.
 */
#include "ui/more/UpdateDialog.h"
#include "ui/more/MorePage.h"

#include "ScreenRig.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kivo {
namespace {

using Stage = UpdateSession::Stage;
using Failure = UpdateSession::Failure;

TEST(UpdateDialog, FollowsItsSessionFromTheCheckToItsEnd) {
    const struct {
        Stage stage;
        Failure failure;
        QString message;
        QString details;
        bool install;
        QString close;
    } cases[] = {
        {Stage::checking, Failure::none, "Checking for updates…", "", false, "Close"},
        {Stage::upToDate, Failure::none, "Kivo 1.1.0 is the newest version available.", "", false, "Close"},
        {Stage::available, Failure::none, "Kivo 1.1.0 is available.",
         "Once the update is installed, Kivo quits and starts again. Your package manager may ask for the "
         "administrator's password.",
         true, "Later"},
        {Stage::failed, Failure::network,
         "Kivo could not reach the package repositories. Check the network "
         "connection and try again.",
         "<b>E: offline</b>", false, "Close"},
        {Stage::failed, Failure::authorization, "The package manager did not allow the update.",
         "<b>E: offline</b>", false, "Close"},
    };
    test::ScreenRig rig;
    MorePage page(rig.context, &rig.window);
    UpdateSession& session = *rig.updater.session();
    // The second test shows the updates button is enabled only when the session can check;
    // clicking a disabled button does nothing, so the check count would stay 0.
    session.setCanCheck(true);
    page.updatesButton()->click();
    EXPECT_EQ(rig.updater.checks(), 1);
    auto* dialog = rig.window.findChild<UpdateDialog*>();
    ASSERT_NE(dialog, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Cases without a failure move to their stage with version "1.1.0". Failed cases go
        // through fail() with a rich-text error, which the details label must show literally as
        // "<b>E: offline</b>".
        if (c.failure == Failure::none) {
            session.moveTo(c.stage, QStringLiteral("1.1.0"));
        } else {
            session.fail(c.failure, QStringLiteral("<b>E: offline</b>"));
        }
        EXPECT_EQ(dialog->message()->text(), c.message);
        EXPECT_EQ(dialog->details()->text(), c.details);
        EXPECT_EQ(dialog->details()->textFormat(), Qt::PlainText) << "the package manager's words stay words";
        EXPECT_EQ(dialog->installButton()->isVisibleTo(dialog), c.install);
        EXPECT_EQ(dialog->closeButton()->text(), c.close);
    }

    // The last case left the session failed, so it returns to available to make Install visible
    // and clickable again.
    session.moveTo(Stage::available, QStringLiteral("1.1.0"));
    QSignalSpy install(&session, &UpdateSession::installRequested);
    dialog->installButton()->click();
    EXPECT_EQ(install.count(), 1);
    session.moveTo(Stage::installing, QStringLiteral("1.1.0"));
    EXPECT_FALSE(dialog->closeButton()->isEnabled()) << "an install runs to its end";

    // A second check shows the same window; closing it ends the session.
    page.updatesButton()->click();
    EXPECT_EQ(rig.window.findChildren<UpdateDialog*>().size(), 1);
    QSignalSpy dismissed(&session, &UpdateSession::dismissed);
    // Close is disabled while installing, so the stage moves on before the click that should
    // dismiss the session.
    session.moveTo(Stage::upToDate, QStringLiteral("1.1.0"));
    dialog->closeButton()->click();
    EXPECT_EQ(dismissed.count(), 1);
}

TEST(UpdateDialog, TheUpdatesRowFollowsTheUpdatersReadiness) {
    test::ScreenRig rig;
    UpdateSession& session = *rig.updater.session();
    MorePage page(rig.context, &rig.window);
    auto* why = page.findChild<QLabel*>(QStringLiteral("updatesExplanation"));
    ASSERT_NE(why, nullptr);
    // Each step sets the stage, then the readiness. The explanation shows in the idle, not-ready
    // step, but not once ready or while checking.
    const struct {
        Stage stage;
        bool ready;
        bool explained;
    } steps[] = {{Stage::idle, false, true}, {Stage::idle, true, false}, {Stage::checking, false, false}};
    for (const auto& step : steps) {
        session.moveTo(step.stage);
        session.setCanCheck(step.ready);
        EXPECT_EQ(page.updatesButton()->isEnabled(), step.ready);
        EXPECT_EQ(why->isVisibleTo(&page), step.explained);
    }
}

} // namespace
} // namespace kivo
