/*
 * Holds the draft of one pattern rule sheet. The constructor seeds the pattern and a RedirectDraft
 * from an existing rule, and the setters cut input to its limit and clear the last message. Save
 * normalizes and validates before it looks at the store, so a failed check never writes; the edit
 * is then made on a copy of the group's rules and handed back in one replaceGroup call.
 */
#include "app/rules/PatternEditPresenter.h"

#include "app/rules/BlockRuleStore.h"
#include "app/rules/CharacterLimit.h"
#include "domain/BlockRuleValidator.h"
#include "domain/Text.h"

#include <algorithm>

namespace kivo {

PatternEditPresenter::PatternEditPresenter(const Uuid& groupId, std::optional<BlockRule> rule,
                                           RuleAction action)
    : groupId_(groupId), rule_(std::move(rule)), action_(action) {
    if (!rule_) {
        return;
    }
    pattern_ = rule_->pattern;
    // The redirect counts as used when either field was stored, so a rule with only the append
    // flag set opens with the redirect on and an empty URL field.
    redirect_ = RedirectDraft(rule_->redirectURL,
                              rule_->redirectURL.has_value() || rule_->appendsQueryParameters.has_value(),
                              rule_->appendsQueryParameters.value_or(false));
}

PatternEditPresenter PatternEditPresenter::adding(const Uuid& groupId, RuleAction action) {
    return PatternEditPresenter(groupId, std::nullopt, action);
}

PatternEditPresenter PatternEditPresenter::editing(const Uuid& groupId, const BlockRule& rule) {
    return PatternEditPresenter(groupId, rule, rule.action);
}

void PatternEditPresenter::setPattern(std::string_view text) {
    pattern_ = CharacterLimit::truncated(text, patternLimit);
    // Any edit drops the earlier message, so it no longer sits under a changed pattern.
    validationError_.reset();
}

std::size_t PatternEditPresenter::patternLength() const {
    return Text::characterCount(pattern_);
}

std::optional<std::string> PatternEditPresenter::normalizationPreview() const {
    std::string normalized = BlockRuleValidator::normalizePattern(pattern_);
    // Nothing is shown when normalizing yields an empty string or only strips surrounding spaces,
    // since the trimmed text then equals the result.
    if (normalized.empty() || normalized == Text::trimmed(pattern_)) {
        return std::nullopt;
    }
    return normalized;
}

bool PatternEditPresenter::save(BlockRuleStore& store) {
    const std::string normalized = BlockRuleValidator::normalizePattern(pattern_);
    // The normalized form is checked because it is what gets stored.
    if (const auto error = BlockRuleValidator::validatePattern(normalized)) {
        validationError_ = *error;
        return false;
    }
    std::optional<Url> redirectURL;
    std::optional<bool> appends;
    // Only a block rule carries its own redirect.
    if (action_ == RuleAction::block) {
        if (!redirect_.validate(redirectURL)) {
            return false;
        }
        // The append flag is stored only with a used redirect; otherwise it stays empty even if
        // the switch is on.
        if (redirect_.isUsed()) {
            appends = redirect_.appendsQueryParameters();
        }
    }
    const auto& groups = store.groups();
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const BlockRuleGroup& g) { return g.id == groupId_; });
    if (group == groups.end()) {
        // True closes the sheet even though nothing was written.
        return true;
    }
    // A copy, edited here and passed whole to replaceGroup.
    auto rules = group->rules;
    if (!rule_) {
        // A new rule gets a fresh random id.
        rules.push_back(BlockRule{Uuid::random(), normalized, true, action_, redirectURL, appends});
    } else {
        const auto live =
            std::find_if(rules.begin(), rules.end(), [&](const BlockRule& r) { return r.id == rule_->id; });
        // The same as a missing group: the sheet closes and nothing is written.
        if (live == rules.end()) {
            return true;
        }
        *live = live->withPattern(normalized)
                    .withAction(action_)
                    .withRedirectURL(redirectURL)
                    .withAppendsQueryParameters(appends);
    }
    store.replaceGroup(groupId_, group->withRules(std::move(rules)));
    return true;
}

void PatternEditPresenter::confirmDelete(BlockRuleStore& store) const {
    // Only an edited rule can be deleted; in adding mode this does nothing.
    if (rule_) {
        store.deleteRule(groupId_, rule_->id);
    }
}

} // namespace kivo
