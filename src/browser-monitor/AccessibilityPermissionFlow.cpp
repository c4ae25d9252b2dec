#include "browser-monitor/AccessibilityPermissionFlow.h"

#include "browser-monitor/AccessibilityBrowserBridge.h"
#include "browser-monitor/ports/AccessibilityTree.h"
#include "core/Log.h"
#include "settings/DefaultsStore.h"

#include <utility>

namespace kivo {

AccessibilityPermissionFlow::AccessibilityPermissionFlow(AccessibilityTree& tree, SettingsOpener& settings,
                                                         DefaultsStore& defaults,
                                                         ShellExtensionPort* extension, QObject* parent)
    : QObject(parent), tree_(tree), settings_(settings), defaults_(defaults), extension_(extension) {
    trustObserver_ = tree_.addTrustObserver([this] { reconsider(false); });
    if (extension_)
        extensionObserver_ = extension_->addObserver([this] { reconsider(true); });
}

AccessibilityPermissionFlow::~AccessibilityPermissionFlow() {
    tree_.removeTrustObserver(trustObserver_);
    if (extension_)
        extension_->removeObserver(extensionObserver_);
}

bool AccessibilityPermissionFlow::needsAccessibility() const {
    return !tree_.isTrusted();
}

ShellExtensionPort::State AccessibilityPermissionFlow::extensionState() const {
    return extension_ ? extension_->state() : ShellExtensionPort::State::notNeeded;
}

bool AccessibilityPermissionFlow::allExtensionsOff() const {
    return extension_ && extension_->allExtensionsOff();
}

bool AccessibilityPermissionFlow::asksForExtension(ShellExtensionPort::State state) {
    using State = ShellExtensionPort::State;
    return state == State::needsLogOut || state == State::notInstalled || state == State::disabled ||
           state == State::failed;
}

bool AccessibilityPermissionFlow::leftToAsk() const {
    return needsAccessibility() || asksForExtension(extensionState());
}

void AccessibilityPermissionFlow::refreshExtension() {
    if (extension_)
        extension_->refresh();
}

void AccessibilityPermissionFlow::enableExtension() {
    if (extension_)
        extension_->enable();
}

void AccessibilityPermissionFlow::setPromptingBrowser(std::optional<PromptingBrowser> value) {
    if (value == promptingBrowser_) {
        return;
    }
    promptingBrowser_ = std::move(value);
    steps_ = {needsAccessibility(), extensionState(), allExtensionsOff()};
    emit promptingBrowserChanged();
}

void AccessibilityPermissionFlow::requestPrompt(const std::string& bundleId, const std::string& displayName) {
    if (suppressedBundleIds().count(bundleId) > 0) {
        return;
    }
    const PromptingBrowser browser{bundleId, displayName};
    if (promptingBrowser_) {
        refreshExtension(); // the open prompt follows the answer
        return;             // one prompt at a time; the first browser keeps it
    }
    if (needsAccessibility()) {
        if (tree_.isTrustSettled()) {
            setPromptingBrowser(browser); // the extension's step follows its answer
        } else if (!waiting_) {
            // The switch may have just been turned on: the first browser asked about waits for the answer.
            waiting_ = browser;
        }
        refreshExtension();
        return;
    }
    if (!extensionMatters()) {
        return;
    }
    // Only the extension is left to ask about, and only a fresh answer tells: the user may have turned it on
    // since the last read. The first browser asked about waits for it.
    if (!waiting_) {
        waiting_ = browser;
    }
    refreshExtension();
}

bool AccessibilityPermissionFlow::extensionMatters() const {
    return extension_ && extension_->state() != ShellExtensionPort::State::notNeeded;
}

void AccessibilityPermissionFlow::reconsider(bool extensionRead) {
    if (promptingBrowser_) {
        if (!leftToAsk()) {
            setPromptingBrowser(std::nullopt); // nothing left to ask for
            return;
        }
        const auto steps = std::make_tuple(needsAccessibility(), extensionState(), allExtensionsOff());
        if (steps != steps_) {
            steps_ = steps;
            emit stepsChanged();
        }
        return;
    }
    if (!waiting_) {
        return;
    }
    if (needsAccessibility()) {
        if (!tree_.isTrustSettled()) {
            return;
        }
    } else if (!extensionMatters()) {
        waiting_.reset(); // trusted, and no extension to ask about
        return;
    } else if (!extensionRead) {
        refreshExtension(); // found out trusted: a fresh state of the extension decides
        return;
    }
    // A read that ended without an answer settles it too: a shell that does not answer is not asked about.
    const PromptingBrowser browser = *std::exchange(waiting_, std::nullopt);
    if (leftToAsk()) {
        setPromptingBrowser(browser);
    }
}

void AccessibilityPermissionFlow::grant() {
    AccessibilityBrowserBridge::openAccessibilitySettings(settings_);
    setPromptingBrowser(std::nullopt);
}

void AccessibilityPermissionFlow::dismiss() {
    setPromptingBrowser(std::nullopt);
}

void AccessibilityPermissionFlow::suppress() {
    if (!promptingBrowser_) {
        return;
    }
    // An unreadable stored value counts as empty and is replaced here as a whole.
    auto ids = suppressedBundleIds();
    ids.insert(promptingBrowser_->bundleId);
    if (auto written = defaults_.setValue(kSuppressedKey, ids); !written) { // an array, in sorted order
        qCWarning(lcAutomation, "Could not store the suppressed accessibility prompts");
    }
    setPromptingBrowser(std::nullopt);
}

std::set<std::string> AccessibilityPermissionFlow::suppressedBundleIds() const {
    const auto stored = defaults_.arrayValue(kSuppressedKey);
    if (!stored.isPresent()) {
        return {};
    }
    std::set<std::string> ids;
    for (const auto& element : *stored.value) {
        if (!element.is_string()) {
            return {};
        }
        ids.insert(element.get<std::string>());
    }
    return ids;
}

} // namespace kivo
