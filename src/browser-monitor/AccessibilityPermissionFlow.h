#pragma once

#include "browser-monitor/PromptingBrowser.h"
#include "browser-monitor/ports/ShellExtensionPort.h"

#include <QObject>

#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace kivo {

class AccessibilityTree;
class DefaultsStore;
class SettingsOpener;

// Decides when to ask the user for the Accessibility permission and, in a GNOME Shell Wayland session, for
// Kivo's shell extension: when a browser that is reached through its accessibility tree comes to the front
// while Kivo is not trusted or the extension is not enabled. The main window shows a sheet while
// `promptingBrowser` is set and answers with grant, dismiss or suppress. Suppressed browsers are kept in
// the defaults database. Only settled answers count: while the tree is still finding the switch out, or
// (trusted) the extension's state is being read again, the request waits for it; once nothing is left to
// ask for the prompt closes. Main thread only.
class AccessibilityPermissionFlow : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSuppressedKey = "accessibilityPromptSuppressedBundleIds";

    // No extension: none is needed.
    AccessibilityPermissionFlow(AccessibilityTree& tree, SettingsOpener& settings, DefaultsStore& defaults,
                                ShellExtensionPort* extension = nullptr, QObject* parent = nullptr);
    ~AccessibilityPermissionFlow() override;

    const std::optional<PromptingBrowser>& promptingBrowser() const { return promptingBrowser_; }

    // What the prompt asks for, as known now: both change while it shows (`stepsChanged`).
    bool needsAccessibility() const;
    ShellExtensionPort::State extensionState() const;
    bool allExtensionsOff() const;
    // Whether the extension's state is one the user has something to do about.
    static bool asksForExtension(ShellExtensionPort::State state);

    // Every request reads the extension's state again.
    void requestPrompt(const std::string& bundleId, const std::string& displayName);
    // Reads the extension's state again; an open prompt follows the answer.
    void refreshExtension();
    // The extension step's button: asks the shell to enable the extension.
    void enableExtension();
    // Opens the Accessibility settings, then closes the prompt.
    void grant();
    // Closes the prompt; the browser may be asked about again.
    void dismiss();
    // Never asks about the prompting browser again, then closes the prompt.
    void suppress();

    // The stored set; empty when absent or not an array of texts.
    std::set<std::string> suppressedBundleIds() const;

signals:
    void promptingBrowserChanged();
    // While prompting: the trust or the extension's state changed, and something is still left to ask.
    void stepsChanged();

private:
    void setPromptingBrowser(std::optional<PromptingBrowser> value);
    // `extensionRead`: a read of the extension's state has just ended, answered or not.
    void reconsider(bool extensionRead);
    bool leftToAsk() const;
    // Whether the extension may ever need the user: a GNOME Shell Wayland session.
    bool extensionMatters() const;

    AccessibilityTree& tree_;
    SettingsOpener& settings_;
    DefaultsStore& defaults_;
    ShellExtensionPort* extension_;
    std::optional<PromptingBrowser> promptingBrowser_;
    std::optional<PromptingBrowser> waiting_; // asked for while the tree's answer was not settled
    int trustObserver_ = 0;
    int extensionObserver_ = 0;
    // What the prompt's steps were last built from, so that `stepsChanged` tells only real changes.
    std::tuple<bool, ShellExtensionPort::State, bool> steps_;
};

} // namespace kivo
