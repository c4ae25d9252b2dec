/*
 * A test double for the shield's window system. It keeps the screen set a test supplies, records
 * each veil the shield puts up with its controller and escape callback, and holds one pending
 * keyboard-wait callback. The test-side methods (setScreens, pressEscape, pressCancel,
 * freeKeyboard) run the callbacks the shield registered through the overrides
 * (setScreensChangedHandler, showVeil, whenKeyboardFree). This lets the shield run through its
 * steps without real displays.
 */
#include "platform/simulated/SimulatedShieldWindowSystem.h"

#include "app/shield/ShieldOverlayController.h"

#include <utility>

namespace kivo {

SimulatedShieldWindowSystem::SimulatedShieldWindowSystem() {
    const ShieldScreen screen{"screen-0", QRect(0, 0, 1920, 1080)};
    screens_ = {screen};
    mainScreen_ = screen;
}

void SimulatedShieldWindowSystem::setScreens(std::vector<ShieldScreen> screens,
                                             std::optional<ShieldScreen> mainScreen) {
    screens_ = std::move(screens);
    mainScreen_ = std::move(mainScreen);
    if (screensChanged_) {
        // The handler is copied before the call, so it stays alive even if it replaces or clears
        // screensChanged_ while it runs.
        auto handler = screensChanged_;
        handler();
    }
}

void SimulatedShieldWindowSystem::pressEscape(std::size_t index) {
    // An index past the veils now shown is ignored, as is any index after closeVeils has emptied
    // the list.
    if (index >= veils_.size()) {
        return;
    }
    auto onEscape = veils_[index].onEscape; // it takes the veils down while it runs
    if (onEscape) {
        onEscape();
    }
}

void SimulatedShieldWindowSystem::pressCancel() {
    for (const auto& veil : veils_) {
        // Only the first primary veil that has a controller is dismissed. With no such veil the
        // press does nothing.
        if (veil.isPrimary && veil.controller) {
            veil.controller->dismiss(false);
            return;
        }
    }
}

void SimulatedShieldWindowSystem::showVeil(const ShieldScreen& screen, bool isPrimary,
                                           ShieldOverlayController& controller,
                                           std::function<void()> onEscape) {
    // Showing a veil ends any standing aside for a locker, as isYielding documents.
    yielding_ = false;
    veils_.push_back(Veil{screen, isPrimary, &controller, std::move(onEscape)});
    ++veilsShown_;
}

void SimulatedShieldWindowSystem::closeVeils() {
    // Closing also drops a pending keyboard wait, so a later freeKeyboard calls nothing.
    veils_.clear();
    yielding_ = false;
    onFree_ = nullptr;
}

void SimulatedShieldWindowSystem::freeKeyboard() {
    heldByOther_ = false;
    // The callback is moved out and the member nulled before it runs, since a moved-from function
    // has no guaranteed state. A callback that registers a new wait keeps that wait, and each wait
    // fires at most once.
    auto onFree = std::move(onFree_);
    onFree_ = nullptr;
    if (onFree) {
        onFree();
    }
}

void SimulatedShieldWindowSystem::setPresentationOptions(PresentationOptions options) {
    options_ = options;
    // Every set is appended, even a repeat of the current value. setInitialPresentationOptions
    // writes options_ without touching this history.
    presentationHistory_.push_back(options);
}

} // namespace kivo
