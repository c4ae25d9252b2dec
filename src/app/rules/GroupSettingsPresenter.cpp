/*
 * Runs the group settings sheet. The constructor copies an existing group into editable drafts,
 * and save checks the name, then the redirect, before writing. A new group gets a fresh random id.
 * An existing group is rebuilt from the store's current copy, so fields this sheet does not edit
 * stay as they are stored.
 */
#include "app/rules/GroupSettingsPresenter.h"

#include "app/rules/BlockRuleStore.h"
#include "app/rules/CharacterLimit.h"
#include "domain/BlockRuleValidator.h"
#include "domain/Text.h"

#include <algorithm>

namespace kivo {

GroupSettingsPresenter::GroupSettingsPresenter(std::optional<BlockRuleGroup> group)
    : group_(std::move(group)) {
    if (!group_) {
        return;
    }
    name_ = group_->name;
    schedule_ = group_->schedule;
    unlockPolicy_ = group_->unlockPolicy;
    // The redirect counts as in use exactly when the group has a URL. A group with no stored query
    // setting starts with appending on.
    redirect_ = RedirectDraft(group_->redirectURL, group_->redirectURL.has_value(),
                              group_->appendsQueryParameters.value_or(true));
}

void GroupSettingsPresenter::setName(std::string_view name) {
    // Cut to nameLimit, 20. Clearing the error makes the message disappear as soon as the user
    // types.
    name_ = CharacterLimit::truncated(name, nameLimit);
    validationError_.reset();
}

bool GroupSettingsPresenter::canSave() const {
    return !Text::trimmed(name_).empty();
}

bool GroupSettingsPresenter::save(BlockRuleStore& store) {
    // The name is checked first, so a bad name stops the save before the redirect is checked.
    if (const auto error = BlockRuleValidator::validateGroupName(name_)) {
        validationError_ = *error;
        return false;
    }
    std::optional<Url> redirectURL;
    if (!redirect_.validate(redirectURL)) {
        return false;
    }
    const std::string trimmedName = Text::trimmed(name_);
    if (!group_) {
        store.addGroup(BlockRuleGroup{Uuid::random(),
                                      trimmedName,
                                      true,
                                      {},
                                      false,
                                      schedule_,
                                      unlockPolicy_,
                                      redirectURL,
                                      redirect_.appendsQueryParameters()});
        return true;
    }
    const auto& groups = store.groups();
    const auto live = std::find_if(groups.begin(), groups.end(),
                                   [&](const BlockRuleGroup& g) { return g.id == group_->id; });
    // A group deleted while the sheet was open is not written back. Save still returns true, so
    // the sheet closes.
    if (live != groups.end()) {
        store.replaceGroup(group_->id, live->withName(trimmedName)
                                           .withSchedule(schedule_)
                                           .withUnlockPolicy(unlockPolicy_)
                                           .withRedirectURL(redirectURL)
                                           .withAppendsQueryParameters(redirect_.appendsQueryParameters()));
    }
    return true;
}

void GroupSettingsPresenter::confirmDelete(BlockRuleStore& store) const {
    if (group_) {
        store.deleteGroup(*group_);
    }
}

} // namespace kivo
