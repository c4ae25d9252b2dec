/*
 * Defines every accessor of the string table declared in the header. One macro expansion gives
 * each static key a function-local LocalizedString built from the key alone, made on the first
 * call and returned by reference afterwards. Each formatted key builds a new LocalizedString on
 * every call from its key, its English default format with a %@ or %lld placeholder, and the value
 * bound to that placeholder. Validation::message maps validator errors onto these accessors, and
 * allKeys gathers both kinds into one list for checks over the whole catalog.
 */
#include "app/language/LocalizedStrings.h"

#include "domain/KivoMacOSConstants.h"

namespace kivo::Strings {

namespace {

using Kind = LocalizedString::ArgumentKind;

} // namespace

// Expands to the definition of space::name() that the header declares. The function-local static
// is initialized exactly once, even if the first calls race, under the C++ rules for block-scope
// statics. The reference it returns stays valid until the program ends.
#define KIVO_DEFINE_STATIC_KEY(space, name, key)                                                             \
    const LocalizedString& space::name() {                                                                   \
        static const LocalizedString value(key);                                                             \
        return value;                                                                                        \
    }
// Applies the definer to every row of the header's table, so adding a row there both declares and
// defines its function.
KIVO_STATIC_STRING_KEYS(KIVO_DEFINE_STATIC_KEY)
#undef KIVO_DEFINE_STATIC_KEY

LocalizedString Display::A11y::brightnessSlider(const QString& displayName) {
    // The braced list builds the result from three parts: the key, the English default format and
    // the value for the placeholder. A QString argument goes with a %@ slot.
    return {"display.a11y.brightnessSlider", "%@ brightness", displayName};
}

LocalizedString Display::A11y::brightnessPercent(qint64 percent) {
    // A qint64 argument goes with a %lld slot, so 75 reads "75 percent" in the default format.
    return {"display.a11y.brightnessPercent", "%lld percent", percent};
}

LocalizedString Display::A11y::applyTriggerNow(const QString& triggerName) {
    return {"display.a11y.applyTriggerNow", "Apply %@ now", triggerName};
}

LocalizedString RuleDetail::A11y::editGroup(const QString& groupName) {
    return {"ruleDetail.a11y.editGroup", "Edit %@", groupName};
}

LocalizedString Schedule::A11y::rangeStart(qint64 position) {
    // Positions count from 1, so the first range of a group reads "Start of time range 1".
    return {"schedule.a11y.rangeStart", "Start of time range %lld", position};
}

LocalizedString Schedule::A11y::rangeEnd(qint64 position) {
    return {"schedule.a11y.rangeEnd", "End of time range %lld", position};
}

LocalizedString Schedule::A11y::deleteRange(qint64 position) {
    return {"schedule.a11y.deleteRange", "Delete time range %lld", position};
}

LocalizedString GroupReorder::A11y::dragHandle(const QString& groupName) {
    return {"groupReorder.a11y.dragHandle", "Drag to reorder %@", groupName};
}

LocalizedString Pattern::normalizationPreview(const QString& normalizedPattern) {
    return {"pattern.normalizationPreview", "On save: %@", normalizedPattern};
}

LocalizedString Unlock::seconds(qint64 seconds) {
    return {"unlock.seconds", "%lld sec", seconds};
}

LocalizedString Unlock::Summary::wait(qint64 seconds) {
    return {"unlock.summary.wait", "Wait %lld sec", seconds};
}

LocalizedString Unlock::Summary::backoff(qint64 baseSeconds) {
    // Only the base wait is shown, followed by "+": 30 reads "Backoff (30 sec+)".
    return {"unlock.summary.backoff", "Backoff (%lld sec+)", baseSeconds};
}

LocalizedString Shield::A11y::remainingSeconds(qint64 seconds) {
    return {"shield.a11y.remainingSeconds", "%lld seconds remaining", seconds};
}

LocalizedString Shield::A11y::waiting(const QString& groupName) {
    return {"shield.a11y.waiting", "Waiting to unlock %@.", groupName};
}

LocalizedString Validation::patternTooLong(qint64 limit) {
    return {"validation.patternTooLong", "Enter a pattern of at most %lld characters", limit};
}

LocalizedString Validation::groupNameTooLong(qint64 limit) {
    return {"validation.groupNameTooLong", "Enter a rule name of at most %lld characters", limit};
}

LocalizedString Validation::redirectURLTooLong(qint64 limit) {
    return {"validation.redirectURLTooLong", "Enter a redirect URL of at most %lld characters", limit};
}

// Each error gets its own text. The three length errors bind their limit from KivoMacOSConstants,
// cast to qint64 to match their %lld slot, so the message always quotes the limit that is
// configured.
LocalizedString Validation::message(BlockRuleValidator::ValidationError error) {
    using E = BlockRuleValidator::ValidationError;
    namespace K = KivoMacOSConstants;
    // Every enumerator shown has a case, and every case returns.
    switch (error) {
    case E::emptyPattern:
        return emptyPattern();
    case E::tooBroadPattern:
        return tooBroadPattern();
    case E::tldOnlyPattern:
        return tldOnlyPattern();
    case E::patternTooLong:
        return patternTooLong(static_cast<qint64>(K::maxPatternLength));
    case E::emptyGroupName:
        return emptyGroupName();
    case E::groupNameTooLong:
        return groupNameTooLong(static_cast<qint64>(K::maxGroupNameLength));
    case E::emptyRedirectURL:
        return emptyRedirectURL();
    case E::invalidRedirectURL:
        return invalidRedirectURL();
    case E::redirectURLTooLong:
        return redirectURLTooLong(static_cast<qint64>(K::maxRedirectURLLength));
    }
    // Reached only for a value outside the named enumerators, such as an integer cast to the enum.
    // It falls back to the empty-pattern text so the function still returns a string.
    return emptyPattern();
}

LocalizedString Permissions::Accessibility::title(const QString& browserName) {
    return {"permissions.accessibility.title", "Permission required to block %@", browserName};
}

LocalizedString Permissions::Accessibility::description(const QString& browserName) {
    return {"permissions.accessibility.description",
            "%@ does not support AppleScript, so Kivo reads the address bar via the **Accessibility** "
            "permission.",
            browserName};
}

LocalizedString Permissions::Accessibility::step3(const QString& browserName) {
    return {"permissions.accessibility.step3", "Kivo only reads the address bar of %@", browserName};
}

LocalizedString Permissions::Accessibility::step2FollowsAtOnce(const QString& browserName) {
    return {"permissions.accessibility.step2FollowsAtOnce",
            "Turn on accessibility support for applications. %@ follows it at once.", browserName};
}

LocalizedString Permissions::Accessibility::restart(const QString& browserName) {
    return {"permissions.accessibility.restart",
            "Quit %@ completely and start it again: it shows its pages only when accessibility support was "
            "on when it started. If it still cannot be read, start it with --force-renderer-accessibility.",
            browserName};
}

LocalizedString Permissions::Automation::message(const QString& browserNames) {
    // The text has a single %@ slot, so several browser names must already be joined into one
    // string.
    return {"permissions.automation.message",
            "Kivo can't block %@.\nEnable Kivo under System Settings > Privacy & Security > Automation.",
            browserNames};
}

LocalizedString Permissions::Wayland::message(const QString& browserNames) {
    // As with the automation message, several browser names must already be joined into the one %@
    // slot.
    return {"permissions.wayland.message",
            "This desktop gives Kivo no way to follow or type into %@ running natively on Wayland.\nQuit "
            "these browsers and start them under XWayland, or use a session where Kivo redirects them "
            "natively: sway and other wlroots-based desktops, KDE Plasma with Kivo installed, or GNOME.",
            browserNames};
}

LocalizedString Update::available(const QString& version) {
    return {"update.available", "Kivo %@ is available.", version};
}

LocalizedString Update::upToDate(const QString& version) {
    return {"update.upToDate", "Kivo %@ is the newest version available.", version};
}

LocalizedString Update::installing(const QString& version) {
    return {"update.installing", "Installing Kivo %@…", version};
}

// Builds the list once, through a lambda that is invoked at once inside the static initializer;
// every later call returns the same vector. Static keys come first, in table order, each with
// Kind::none and the key itself as its default format. The formatted keys follow in the order of
// the array below.
const std::vector<KeyInfo>& allKeys() {
    static const std::vector<KeyInfo> keys = [] {
        std::vector<KeyInfo> list{
#define KIVO_LIST_STATIC_KEY(space, name, key) KeyInfo{key, Kind::none, key},
            KIVO_STATIC_STRING_KEYS(KIVO_LIST_STATIC_KEY)
#undef KIVO_LIST_STATIC_KEY
        };
        // The formatted keys as their functions make them, so key, argument and default are written once.
        const LocalizedString formatted[] = {
            Display::A11y::brightnessSlider({}),
            Display::A11y::brightnessPercent(0),
            Display::A11y::applyTriggerNow({}),
            RuleDetail::A11y::editGroup({}),
            Schedule::A11y::rangeStart(0),
            Schedule::A11y::rangeEnd(0),
            Schedule::A11y::deleteRange(0),
            GroupReorder::A11y::dragHandle({}),
            Pattern::normalizationPreview({}),
            Unlock::Summary::wait(0),
            Unlock::Summary::backoff(0),
            Unlock::seconds(0),
            Shield::A11y::remainingSeconds(0),
            Shield::A11y::waiting({}),
            Validation::patternTooLong(0),
            Validation::groupNameTooLong(0),
            Validation::redirectURLTooLong(0),
            Permissions::Accessibility::title({}),
            Permissions::Accessibility::description({}),
            Permissions::Accessibility::step3({}),
            Permissions::Accessibility::step2FollowsAtOnce({}),
            Permissions::Accessibility::restart({}),
            Permissions::Automation::message({}),
            Permissions::Wayland::message({}),
            Update::available({}),
            Update::upToDate({}),
            Update::installing({}),
        };
        // Each formatted function is called with an empty string or zero. Its result carries the
        // same key, argument kind and default format as a real call, so the catalog cannot drift
        // from the functions. A new formatted function must still be added to this array by hand,
        // because only static keys come from the macro.
        for (const LocalizedString& text : formatted) {
            list.push_back(KeyInfo{text.key(), text.argumentKind(), text.defaultFormat()});
        }
        return list;
    }();
    // Returned by reference, so callers share the one list and must not hold it past the program's
    // end.
    return keys;
}

} // namespace kivo::Strings
