/*
 * Builds a fully launched application for one screenshot scene, backed by simulated ports and a
 * manual clock instead of the real system. `document` turns the scene's onboarding flag and the
 * chosen language into the initial settings document. The constructor then configures each
 * simulated port from the scene's flags. Only after that does it create and launch the shell, so
 * the shell reads the prepared state at launch.
 */
#include "LaunchedScene.h"

#include "ui/shell/DesktopShell.h"

namespace kivo {

namespace {

// Sets the onboarding key only when onboarding is done; otherwise the key is absent from the
// document.
nlohmann::json document(const Scene& scene, LanguagePreference language) {
    nlohmann::json d{{"kivo.languagePreference", std::string(language.rawValue())}};
    if (scene.onboardingDone)
        d["kivo.onboardingCompletedVersion"] = 1;
    return d;
}

} // namespace

LaunchedScene::LaunchedScene(const Scene& scene, LanguagePreference language)
    : defaults(document(scene, language)), ports(clock) {
    // Every port is set up here, before `shell` is built and launched below, because the shell
    // only sees what the ports hold at launch.
    ports.world.setTrusted(scene.accessibilityOn);
    ports.shellExtension.setShell(scene.shellExtension, scene.allExtensionsOff);
    if (scene.systemPackage)
        ports.installation.packageReason = QStringLiteral("owned by root");
    // Two displays, so the trigger sheet shows a slider for each.
    ports.brightness->addDisplay({1, true, "Built-in Display"}, 0.8f);
    ports.brightness->addDisplay({2, false, "External Display"}, 0.6f);
    // Each of the two browsers is first registered, then marked as refusing to be scripted.
    if (scene.browsersDenied) {
        for (const char* browser : {"com.google.Chrome", "com.brave.Browser"}) {
            ports.world.addBrowser(browser, {});
            ports.world.setConsent(browser, SimulatedBrowserWorld::Consent::denied);
        }
    }
    if (scene.browsersUnseen)
        ports.busBrowsers.setBrowsers({{"org.mozilla.firefox", "Firefox", {70001}}});
    // `ports.events` and `clock` are each passed twice, filling two separate back-end slots.
    shell = std::make_unique<DesktopShell>(
        AppDelegate::BackEnds{defaults, clock, clock, ports.brightness, ports.events, ports.events,
                              ports.browserPorts(), ports.settings, ports.shellExtension, ports.loginItem,
                              ports.trash, ports.installation, ports.updates, ports.errors, QStringList{"en"},
                              "1.0.0"},
        ports.activationPolicy);
    shell->launch();
}

// Defined here, where `DesktopShell` is a complete type, because `unique_ptr` needs that type
// complete to destroy it.
LaunchedScene::~LaunchedScene() = default;

} // namespace kivo
