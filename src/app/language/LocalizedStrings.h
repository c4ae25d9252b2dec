/*
 * Declares the whole set of user-visible text keys. One X-macro table lists every fixed key as
 * namespace, function name and dotted key string. It is expanded here to declare one function per
 * row, and expanded again in the source to define those functions and to list them in allKeys.
 * Keys that take a value are declared by hand below, each with its English default format quoted
 * beside it. KeyInfo and allKeys expose every key with its argument kind. Adding a fixed key needs
 * only a new row; adding a formatted key needs a declaration, a definition and an entry in
 * allKeys' array.
 */
#pragma once

#include "app/language/LocalizedString.h"
#include "domain/BlockRuleValidator.h"

#include <QString>
#include <QtGlobal>

#include <string_view>
#include <vector>

// The table of every user-visible text key. A key "a.b.c" is the function Strings::A::B::c(); static keys
// return a value made once on first use, formatted keys bind their argument to a new value.

// "common.continue" and "common.delete" are continue_() and delete_(): the plain names are C++ keywords.
// clang-format off
#define KIVO_STATIC_STRING_KEYS(X) \
    X(Common, add, "common.add") \
    X(Common, cancel, "common.cancel") \
    X(Common, confirm, "common.confirm") \
    X(Common, continue_, "common.continue") \
    X(Common, delete_, "common.delete") \
    X(Common::DeleteConfirm, defaultMessage, "common.deleteConfirm.defaultMessage") \
    X(Common, done, "common.done") \
    X(Common::Redirect, appendQuery, "common.redirect.appendQuery") \
    X(Common::Redirect, header, "common.redirect.header") \
    X(Common, save, "common.save") \
    X(Common::Section, detail, "common.section.detail") \
    X(Display::A11y, addTrigger, "display.a11y.addTrigger") \
    X(Display, addTrigger, "display.addTrigger") \
    X(Display, deleteConfirmTitle, "display.deleteConfirmTitle") \
    X(Display, editTrigger, "display.editTrigger") \
    X(Display, emptyDescription, "display.emptyDescription") \
    X(Display, emptyTitle, "display.emptyTitle") \
    X(Display::Field, appliesOnWake, "display.field.appliesOnWake") \
    X(Display::Field, name, "display.field.name") \
    X(Display::Field, time, "display.field.time") \
    X(Display::Footer, appliesOnWake, "display.footer.appliesOnWake") \
    X(Display::Footer, brightnessAuto, "display.footer.brightnessAuto") \
    X(Display::Footer, kit, "display.footer.kit") \
    X(Display::Help, appliesOnWake, "display.help.appliesOnWake") \
    X(Display::Help, applyNow, "display.help.applyNow") \
    X(Display::Section, basic, "display.section.basic") \
    X(Display, untitled, "display.untitled") \
    X(Domain::DayFull, friday, "domain.dayFull.friday") \
    X(Domain::DayFull, monday, "domain.dayFull.monday") \
    X(Domain::DayFull, saturday, "domain.dayFull.saturday") \
    X(Domain::DayFull, sunday, "domain.dayFull.sunday") \
    X(Domain::DayFull, thursday, "domain.dayFull.thursday") \
    X(Domain::DayFull, tuesday, "domain.dayFull.tuesday") \
    X(Domain::DayFull, wednesday, "domain.dayFull.wednesday") \
    X(Domain::DayShort, friday, "domain.dayShort.friday") \
    X(Domain::DayShort, monday, "domain.dayShort.monday") \
    X(Domain::DayShort, saturday, "domain.dayShort.saturday") \
    X(Domain::DayShort, sunday, "domain.dayShort.sunday") \
    X(Domain::DayShort, thursday, "domain.dayShort.thursday") \
    X(Domain::DayShort, tuesday, "domain.dayShort.tuesday") \
    X(Domain::DayShort, wednesday, "domain.dayShort.wednesday") \
    X(Domain::SeedName, blocklist, "domain.seedName.blocklist") \
    X(Domain::SeedName, sunrise, "domain.seedName.sunrise") \
    X(Domain::SeedName, sunset, "domain.seedName.sunset") \
    X(Erase, confirm, "erase.confirm") \
    X(Erase, warningMessage, "erase.warningMessage") \
    X(Erase, warningTitle, "erase.warningTitle") \
    X(GroupReorder, title, "groupReorder.title") \
    X(GroupRule, addTitle, "groupRule.addTitle") \
    X(GroupRule, deleteConfirmMessage, "groupRule.deleteConfirmMessage") \
    X(GroupRule, deleteConfirmTitle, "groupRule.deleteConfirmTitle") \
    X(GroupRule, editTitle, "groupRule.editTitle") \
    X(GroupRule::Field, namePlaceholder, "groupRule.field.namePlaceholder") \
    X(GroupRule::Redirect, useCustom, "groupRule.redirect.useCustom") \
    X(GroupRule::Section, name, "groupRule.section.name") \
    X(Menubar, openKivo, "menubar.openKivo") \
    X(Menubar, quitKivo, "menubar.quitKivo") \
    X(More, checkForUpdates, "more.checkForUpdates") \
    X(More, eraseAllData, "more.eraseAllData") \
    X(More, feedback, "more.feedback") \
    X(More, feedbackAlertMessage, "more.feedbackAlertMessage") \
    X(More, feedbackAlertTitle, "more.feedbackAlertTitle") \
    X(More, feedbackOpen, "more.feedbackOpen") \
    X(More, languagePicker, "more.languagePicker") \
    X(More, loginItemToggle, "more.loginItemToggle") \
    X(More, privacyPolicy, "more.privacyPolicy") \
    X(More, privacyPolicyAlertMessage, "more.privacyPolicyAlertMessage") \
    X(More, privacyPolicyAlertTitle, "more.privacyPolicyAlertTitle") \
    X(More, privacyPolicyOpen, "more.privacyPolicyOpen") \
    X(More, stopApp, "more.stopApp") \
    X(More, title, "more.title") \
    X(More, uninstall, "more.uninstall") \
    X(More, updatesFromPackageManager, "more.updatesFromPackageManager") \
    X(Nav, kivo, "nav.kivo") \
    X(Nav, pages, "nav.pages") \
    X(Onboarding::Language, pickerLabel, "onboarding.language.pickerLabel") \
    X(Onboarding::Language, subtitle, "onboarding.language.subtitle") \
    X(Onboarding::Language, title, "onboarding.language.title") \
    X(Pattern::DeleteConfirm, allow, "pattern.deleteConfirm.allow") \
    X(Pattern::DeleteConfirm, block, "pattern.deleteConfirm.block") \
    X(Pattern::Redirect, override, "pattern.redirect.override") \
    X(Pattern::Redirect, useGroup, "pattern.redirect.useGroup") \
    X(Pattern::Section, pattern, "pattern.section.pattern") \
    X(Pattern::Title, addAllow, "pattern.title.addAllow") \
    X(Pattern::Title, addBlock, "pattern.title.addBlock") \
    X(Pattern::Title, editAllow, "pattern.title.editAllow") \
    X(Pattern::Title, editBlock, "pattern.title.editBlock") \
    X(Permissions::Accessibility, grant, "permissions.accessibility.grant") \
    X(Permissions::Accessibility, later, "permissions.accessibility.later") \
    X(Permissions::Accessibility, step1, "permissions.accessibility.step1") \
    X(Permissions::Accessibility, step2, "permissions.accessibility.step2") \
    X(Permissions::Accessibility, suppress, "permissions.accessibility.suppress") \
    X(Permissions::Automation, openSettings, "permissions.automation.openSettings") \
    X(Permissions::Automation, title, "permissions.automation.title") \
    X(Permissions::ShellExtension::A11y, enable, "permissions.shellExtension.a11y.enable") \
    X(Permissions::ShellExtension, allOff, "permissions.shellExtension.allOff") \
    X(Permissions::ShellExtension, description, "permissions.shellExtension.description") \
    X(Permissions::ShellExtension, disabled, "permissions.shellExtension.disabled") \
    X(Permissions::ShellExtension, enable, "permissions.shellExtension.enable") \
    X(Permissions::ShellExtension, enabled, "permissions.shellExtension.enabled") \
    X(Permissions::ShellExtension, failed, "permissions.shellExtension.failed") \
    X(Permissions::ShellExtension, needsLogOut, "permissions.shellExtension.needsLogOut") \
    X(Permissions::ShellExtension, notInstalled, "permissions.shellExtension.notInstalled") \
    X(Permissions::ShellExtension, title, "permissions.shellExtension.title") \
    X(Permissions::Wayland, title, "permissions.wayland.title") \
    X(Quit, confirm, "quit.confirm") \
    X(RuleDetail, addPattern, "ruleDetail.addPattern") \
    X(RuleDetail::Empty, allowDescription, "ruleDetail.empty.allowDescription") \
    X(RuleDetail::Empty, allowTitle, "ruleDetail.empty.allowTitle") \
    X(RuleDetail::Empty, blockDescription, "ruleDetail.empty.blockDescription") \
    X(RuleDetail::Empty, blockTitle, "ruleDetail.empty.blockTitle") \
    X(RuleDetail, notFound, "ruleDetail.notFound") \
    X(RuleDetail::Summary, redirect, "ruleDetail.summary.redirect") \
    X(RuleDetail::Summary, timeWindowMore, "ruleDetail.summary.timeWindowMore") \
    X(RuleDetail::Tab, allow, "ruleDetail.tab.allow") \
    X(RuleDetail::Tab, block, "ruleDetail.tab.block") \
    X(Rules, add, "rules.add") \
    X(Rules, emptyDescription, "rules.emptyDescription") \
    X(Rules, emptyTitle, "rules.emptyTitle") \
    X(Rules, reorder, "rules.reorder") \
    X(Schedule, addTimeWindow, "schedule.addTimeWindow") \
    X(Schedule, always, "schedule.always") \
    X(Schedule, byDay, "schedule.byDay") \
    X(Schedule, daily, "schedule.daily") \
    X(Schedule, mode, "schedule.mode") \
    X(Schedule, recurring, "schedule.recurring") \
    X(Schedule, section, "schedule.section") \
    X(Schedule::Summary, always, "schedule.summary.always") \
    X(Schedule::Summary, daily, "schedule.summary.daily") \
    X(Schedule::Summary, none, "schedule.summary.none") \
    X(Schedule::Summary, weekdays, "schedule.summary.weekdays") \
    X(Schedule::Summary, weekends, "schedule.summary.weekends") \
    X(Schedule, timeRangeSeparator, "schedule.timeRangeSeparator") \
    X(Shield::A11y, countdown, "shield.a11y.countdown") \
    X(Shield::A11y, hint, "shield.a11y.hint") \
    X(Shield, cancel, "shield.cancel") \
    X(Shield, keyboardNotHeld, "shield.keyboardNotHeld") \
    X(Sidebar, display, "sidebar.display") \
    X(Sidebar, more, "sidebar.more") \
    X(Sidebar, rules, "sidebar.rules") \
    X(Uninstall, confirm, "uninstall.confirm") \
    X(Uninstall, packageRemains, "uninstall.packageRemains") \
    X(Uninstall, packageWarningMessage, "uninstall.packageWarningMessage") \
    X(Uninstall, warningMessage, "uninstall.warningMessage") \
    X(Uninstall, warningTitle, "uninstall.warningTitle") \
    X(Unlock, backoffDescription, "unlock.backoffDescription") \
    X(Unlock, method, "unlock.method") \
    X(Unlock::Method, backoff, "unlock.method.backoff") \
    X(Unlock::Method, instant, "unlock.method.instant") \
    X(Unlock::Method, wait, "unlock.method.wait") \
    X(Unlock, resetInterval, "unlock.resetInterval") \
    X(Unlock::ResetInterval, day1, "unlock.resetInterval.day1") \
    X(Unlock::ResetInterval, days3, "unlock.resetInterval.days3") \
    X(Unlock::ResetInterval, hours12, "unlock.resetInterval.hours12") \
    X(Unlock::ResetInterval, hours6, "unlock.resetInterval.hours6") \
    X(Unlock::ResetInterval, never, "unlock.resetInterval.never") \
    X(Unlock::ResetInterval, week1, "unlock.resetInterval.week1") \
    X(Unlock, section, "unlock.section") \
    X(Unlock::Summary, instant, "unlock.summary.instant") \
    X(Unlock, waitSeconds, "unlock.waitSeconds") \
    X(Update, checking, "update.checking") \
    X(Update, close, "update.close") \
    X(Update::Error, authorization, "update.error.authorization") \
    X(Update::Error, network, "update.error.network") \
    X(Update::Error, other, "update.error.other") \
    X(Update::Error, repository, "update.error.repository") \
    X(Update::Error, timeout, "update.error.timeout") \
    X(Update, install, "update.install") \
    X(Update, later, "update.later") \
    X(Update, restartNote, "update.restartNote") \
    X(Update, title, "update.title") \
    X(Validation, emptyGroupName, "validation.emptyGroupName") \
    X(Validation, emptyPattern, "validation.emptyPattern") \
    X(Validation, emptyRedirectURL, "validation.emptyRedirectURL") \
    X(Validation, invalidRedirectURL, "validation.invalidRedirectURL") \
    X(Validation, tldOnlyPattern, "validation.tldOnlyPattern") \
    X(Validation, tooBroadPattern, "validation.tooBroadPattern")
// clang-format on

namespace kivo::Strings {

// Each row reopens its own namespace, so rows that share a namespace simply add more declarations.
// Nested names such as Common::DeleteConfirm use the C++17 nested namespace form.
#define KIVO_DECLARE_STATIC_KEY(space, name, key)                                                            \
    namespace space {                                                                                        \
    const LocalizedString& name();                                                                           \
    }
// The namespaces the table creates here, such as Validation, Unlock or Shield::A11y, are reopened
// below to add formatted functions next to static ones. For example, Unlock::seconds is formatted
// while Unlock::waitSeconds is static.
KIVO_STATIC_STRING_KEYS(KIVO_DECLARE_STATIC_KEY)
#undef KIVO_DECLARE_STATIC_KEY

namespace Display::A11y {
// The label names the display it belongs to: "Studio" gives "Studio brightness".
LocalizedString brightnessSlider(const QString& displayName); // "%@ brightness"
// Takes a whole percentage: 40 gives "40 percent".
LocalizedString brightnessPercent(qint64 percent);            // "%lld percent"
// The trigger's name is placed verbatim into the label.
LocalizedString applyTriggerNow(const QString& triggerName);  // "Apply %@ now"
} // namespace Display::A11y

namespace RuleDetail::A11y {
// The group's name is placed verbatim, giving "Edit " followed by it.
LocalizedString editGroup(const QString& groupName); // "Edit %@"
} // namespace RuleDetail::A11y

// A group's time ranges, counted from 1.
namespace Schedule::A11y {
// With ranges counted from 1, the second range's start reads "Start of time range 2".
LocalizedString rangeStart(qint64 position);  // "Start of time range %lld"
LocalizedString rangeEnd(qint64 position);    // "End of time range %lld"
// Uses the same 1-based position as rangeStart and rangeEnd, so a range's labels all carry one
// number.
LocalizedString deleteRange(qint64 position); // "Delete time range %lld"
} // namespace Schedule::A11y

namespace GroupReorder::A11y {
// The handle's label names the group it moves.
LocalizedString dragHandle(const QString& groupName); // "Drag to reorder %@"
} // namespace GroupReorder::A11y

namespace Pattern {
// The argument follows "On save: " as given; this function does not normalize it.
LocalizedString normalizationPreview(const QString& normalizedPattern); // "On save: %@"
} // namespace Pattern

namespace Unlock {
// A bare count of seconds: 30 gives "30 sec".
LocalizedString seconds(qint64 seconds); // "%lld sec"
} // namespace Unlock

namespace Unlock::Summary {
// The fixed wait before unlocking: 10 gives "Wait 10 sec".
LocalizedString wait(qint64 seconds);        // "Wait %lld sec"
// Only the starting wait is shown, and "+" follows it.
LocalizedString backoff(qint64 baseSeconds); // "Backoff (%lld sec+)"
} // namespace Unlock::Summary

namespace Update {
// The version string is used verbatim, so any prefix it carries appears in the text.
LocalizedString available(const QString& version);  // "Kivo %@ is available."
LocalizedString upToDate(const QString& version);   // "Kivo %@ is the newest version available."
// The default format ends in an ellipsis character, not three dots.
LocalizedString installing(const QString& version); // "Installing Kivo %@…"
} // namespace Update

namespace Shield::A11y {
// A count of seconds: 5 gives "5 seconds remaining".
LocalizedString remainingSeconds(qint64 seconds);  // "%lld seconds remaining"
// Names the group whose unlock is pending.
LocalizedString waiting(const QString& groupName); // "Waiting to unlock %@."
} // namespace Shield::A11y

// Why a typed pattern, group name or redirect URL was refused, in the interface language.
namespace Validation {
// Validation::message passes the configured constant; any caller may pass another number, and that
// number is what the text shows.
LocalizedString patternTooLong(qint64 limit);     // "Enter a pattern of at most %lld characters"
LocalizedString groupNameTooLong(qint64 limit);   // "Enter a rule name of at most %lld characters"
LocalizedString redirectURLTooLong(qint64 limit); // "Enter a redirect URL of at most %lld characters"
// Returns one text per ValidationError, and the three too-long errors carry their limit. A value
// outside the enum gets the empty-pattern text.
LocalizedString message(BlockRuleValidator::ValidationError error);
} // namespace Validation

namespace Permissions::Accessibility {
// The browser's name fills the single %@ slot.
LocalizedString title(const QString& browserName);       // "Permission required to block %@"
LocalizedString description(const QString& browserName); // "%@ does not support AppleScript, ..."
// Names the one browser whose address bar is read.
LocalizedString step3(const QString& browserName);       // "Kivo only reads the address bar of %@"
// The second step for a browser that follows the desktop's switch at once, named in it.
LocalizedString step2FollowsAtOnce(const QString& browserName); // "Turn on ... %@ follows it at once."
// For a Chromium-family browser, which shows its pages only when accessibility was on at its start.
LocalizedString restart(const QString& browserName); // "Quit %@ and start it again, ..."
} // namespace Permissions::Accessibility

namespace Permissions::Automation {
// There is one %@ slot, so a list of browsers must come as one joined string.
LocalizedString message(const QString& browserNames); // "Kivo can't block %@.\n..."
} // namespace Permissions::Automation

namespace Permissions::Wayland {
// The default text actually begins "This desktop gives Kivo no way to follow or type into %@". It
// then names the sessions in which redirecting works. Several browsers share its one slot.
LocalizedString message(const QString& browserNames); // "Kivo can't see %@ running natively on Wayland..."
} // namespace Permissions::Wayland

// One row per key of the table, for checks over the whole catalog.
struct KeyInfo {
    // The dotted key string, such as "common.add".
    const char* key;
    // Kind::none for every static key. For a formatted key it is whatever argumentKind() reports
    // for the value its function builds.
    LocalizedString::ArgumentKind argument;
    // For a formatted key, this is the English format with its placeholder.
    const char* defaultFormat; // the key itself for a static key
};

// The rows list static keys in table order, then formatted keys. The list is built on the first
// call and shared afterwards.
const std::vector<KeyInfo>& allKeys();

} // namespace kivo::Strings
