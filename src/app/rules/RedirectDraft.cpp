/*
 * Keeps a redirect draft's inputs and turns them into a target to store. The setters cut the URL
 * to urlLimit and drop any kept message; validate either yields the parsed Url or keeps the
 * validator's reason.
 */
#include "app/rules/RedirectDraft.h"

#include "app/rules/CharacterLimit.h"
#include "domain/BlockRuleValidator.h"
#include "domain/Text.h"

#include <variant>

namespace kivo {

RedirectDraft::RedirectDraft(const std::optional<Url>& url, bool used, bool appendsQueryParameters)
    : used_(used), urlString_(url ? url->text() : std::string()),
      appendsQueryParameters_(appendsQueryParameters), showSection_(used) {}

void RedirectDraft::setUsed(bool value) {
    used_ = value;
    error_.reset();
}

void RedirectDraft::setURLString(std::string_view text) {
    urlString_ = CharacterLimit::truncated(text, urlLimit);
    error_.reset();
}

std::size_t RedirectDraft::urlLength() const {
    return Text::characterCount(urlString_);
}

bool RedirectDraft::validate(std::optional<Url>& target) {
    // Cleared first, so an unused or invalid draft never hands back an earlier target.
    target.reset();
    if (!used_) {
        return true;
    }
    auto result = BlockRuleValidator::validateRedirectURL(urlString_);
    if (const auto* error = std::get_if<BlockRuleValidator::ValidationError>(&result)) {
        error_ = *error;
        // Opens a collapsed section so the message under the field is seen.
        showSection_ = true;
        return false;
    }
    target = std::get<Url>(std::move(result));
    return true;
}

} // namespace kivo
