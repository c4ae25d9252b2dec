/*
 * Builds the whole DesktopShell over simulated ports and an in-memory defaults store, with one
 * manual clock for every time source it takes. By default the defaults document marks onboarding
 * done at version 1, and veils are Qt windows; passing an empty JSON object starts the shell in
 * onboarding.
 */
#pragma once

#include "core/ManualClock.h"
#include "platform/simulated/SimulatedApplicationPorts.h"
#include "settings/MemoryDefaultsStore.h"
#include "ui/shell/DesktopShell.h"

#include <memory>

namespace kivo::test {

// The whole desktop application over simulated ports, on the offscreen platform.
struct ShellRig {
    explicit ShellRig(nlohmann::json document = nlohmann::json{{"kivo.onboardingCompletedVersion", 1}},
                      DesktopShell::ShieldLayer shieldLayer = DesktopShell::ShieldLayer::qtWindows)
        : defaults(std::move(document)), ports(clock) {
        shell = std::make_unique<DesktopShell>(
            AppDelegate::BackEnds{defaults, clock, clock, ports.brightness, ports.events, ports.events,
                                  ports.browserPorts(), ports.settings, ports.shellExtension, ports.loginItem,
                                  ports.trash, ports.installation, ports.updates, ports.errors,
                                  QStringList{"en"}, "1.0.0"},
            ports.activationPolicy, shieldLayer);
    }

    // clock is declared before ports because ports is built from it, and shell is made in the
    // constructor body, after every member it takes a reference to exists.
    ManualClock clock;
    MemoryDefaultsStore defaults;
    SimulatedApplicationPorts ports;
    std::unique_ptr<DesktopShell> shell;
};

} // namespace kivo::test
