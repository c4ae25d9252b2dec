/*
 * Simulates running applications and browsers in memory, behind the ports the browser monitor
 * uses: workspace, scripting, automation consent, accessibility, keystrokes, input methods and
 * settings. A test builds the model with addBrowser, addApplication and the knob setters, drives
 * it through the port methods, and then reads back call counts, recorded keystrokes, redirect
 * events and concurrency peaks. One mutex guards all state. Calls that model slow or hanging apps
 * release it while they sleep or wait, and InFlight counts them so the destructor can end hangs
 * and wait for every call to leave. Accessibility elements are only an owner "bundle#pid" and a
 * child-index path, resolved against the current model on each call, so navigations and quits make
 * old elements stale.
 */
#include "platform/simulated/SimulatedBrowserWorld.h"

#include "browser-monitor/BrowserEngine.h"
#include "browser-monitor/BrowserScripts.h"
#include "browser-monitor/SupportedBrowsers.h"
#include "browser-monitor/ports/AutomationConsent.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace kivo {

// One running application: browsers have windows and address-field editing state, other
// applications only a text buffer. handles[i] belongs to windows[i] as far as both lists reach,
// and portRaiseWindow moves the two together.
struct SimulatedBrowserWorld::App {
    std::string bundleId;
    // Taken from nextPid_ when the app is added; it is also part of the element owner string and
    // of the window handles.
    int pid = 0;
    bool isBrowser = false;
    BrowserEngine engine = BrowserEngine::safari;
    // Front window first; an empty entry is a window without a URL, which the tab script skips and
    // the address field shows as empty text.
    std::vector<std::optional<std::string>> windows;
    std::string text; // an editor's buffer
    // The address field of the front window, while a keystroke sequence edits it.
    bool addressFocused = false;
    bool selected = false;
    std::string addressText;
    std::string autofill;                      // what the browser completes typed text with, selected
    bool autofillSticks = false;               // Delete does not remove it
    bool navigationStalled = false;            // Return is lost
    bool navigationPending = false;            // Return starts a navigation that commits only when told
    std::optional<std::string> pendingAddress; // the typed address of a navigation under way
    bool hasAddressField = true;               // false: app windows
    bool pageFocused = false;                  // the user clicked into the page's field
    std::vector<WindowHandle> handles;         // one per window, moving with it
    int generation = 0;                        // of the pages shown: a navigation makes new document objects
    bool pageTakesShortcut = false;   // the address-field shortcut goes to the page, which keeps the focus
    bool loadsSlowly = false;         // a new page stays loading
    bool oldPageTakesAddress = false; // Return changes the old page's URL but loads nothing
    bool handlesUnknown = false;      // its desktop windows cannot be told apart
    bool composing = false;           // the address field holds an input method's composition
};

// Behaviour per bundle id for script and accessibility calls, created on first use by knobsLocked.
// Knobs are keyed by id rather than by app, so they survive quit and apply to a relaunch. A bundle
// id without knobs gets these defaults.
struct SimulatedBrowserWorld::Knobs {
    // Slept with the mutex released, before the call does anything else.
    std::chrono::milliseconds latency{0};
    // While set, each call waits until it is cleared or the world shuts down.
    bool hanging = false;
    bool compileFails = false;
    Consent consent = Consent::notAsked;
    // When present, portPermissionToAutomate returns it unchanged instead of mapping consent.
    std::optional<int> consentStatus;
    // Runs still to fail with failCode and failMessage; each refused run uses up one.
    int failCount = 0;
    int failCode = 0;
    std::optional<std::string> failMessage;
    // When true, the tab script returns output instead of the joined window URLs, even if output
    // is empty.
    bool overrideOutput = false;
    std::optional<std::string> output;
    std::optional<AXNode> tree;
};

// Counts one platform call in flight for the duration of a scope (the world waits for them on exit).
class SimulatedBrowserWorld::InFlight {
public:
    // Must be constructed with mutex_ held. It also raises the per-app and overall peaks that
    // maxConcurrentRuns reports: two tab scripts for one app that overlap inside their latency
    // sleep raise that app's peak to 2.
    InFlight(SimulatedBrowserWorld& world, std::string bundleId)
        : world_(world), bundleId_(std::move(bundleId)) {
        const int n = ++world_.inFlightPerApp_[bundleId_];
        world_.maxInFlightPerApp_[bundleId_] = std::max(world_.maxInFlightPerApp_[bundleId_], n);
        ++world_.inFlight_;
        world_.maxInFlight_ = std::max(world_.maxInFlight_, world_.inFlight_);
    }
    // Declared after the caller's lock, so it is destroyed first and still runs under the lock.
    // The notify wakes the destructor's wait for inFlight_ to reach zero.
    ~InFlight() {
        --world_.inFlightPerApp_[bundleId_];
        --world_.inFlight_;
        world_.changed_.notify_all();
    }

private:
    SimulatedBrowserWorld& world_;
    std::string bundleId_;
};

namespace {

enum class ScriptKind { tabURLs, redirect };

// Returned by portCompile. It keeps only the bundle id and the kind, so each run reads the world
// as it is at that moment. It refers to the world and must not outlive it.
class SimulatedCompiledScript final : public CompiledScript {
public:
    SimulatedCompiledScript(SimulatedBrowserWorld& world, std::string bundleId, ScriptKind kind)
        : world_(world), bundleId_(std::move(bundleId)), kind_(kind) {}

    AppleScriptResult execute() override {
        if (kind_ == ScriptKind::tabURLs) {
            return world_.portRunTabScript(bundleId_);
        }
        // The redirect script's top level only defines its handler.
        return world_.portRunRedirectScript(bundleId_, nullptr);
    }
    // Only the redirect script defines a handler, so the tab script answers every event with an
    // error.
    AppleScriptResult executeEvent(const AppleEventDescriptor& event) override {
        if (kind_ == ScriptKind::tabURLs) {
            return AppleScriptResult{std::nullopt, -1708,
                                     std::string("the script does not understand the event")};
        }
        return world_.portRunRedirectScript(bundleId_, &event);
    }

private:
    SimulatedBrowserWorld& world_;
    std::string bundleId_;
    ScriptKind kind_;
};

// The index of a window element ("/2"); none for any other element.
std::optional<std::size_t> windowIndex(const std::string& path) {
    // "/2" gives 2. "/", "/0/1" and "/x" give none, because only digits may follow the leading
    // slash; nested elements are therefore never windows.
    if (path.size() < 2 || path[0] != '/' || path.find_first_not_of("0123456789", 1) != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoul(path.substr(1)));
}

// appOfLocked reads the pid back from after the last '#', so a bundle id that itself contains '#'
// still parses.
std::string elementOwner(const std::string& bundleId, int pid) {
    return bundleId + "#" + std::to_string(pid);
}

} // namespace

SimulatedBrowserWorld::SimulatedBrowserWorld() = default;

SimulatedBrowserWorld::~SimulatedBrowserWorld() {
    // Setting shuttingDown_ and notifying ends every hanging wait. The destructor then blocks
    // until each in-flight call has destroyed its InFlight, so no call touches a destroyed world.
    std::unique_lock lock(mutex_);
    shuttingDown_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return inFlight_ == 0; });
}

// --- The model -----------------------------------------------------------------------------------------

int SimulatedBrowserWorld::addBrowser(const std::string& bundleId,
                                      std::vector<std::optional<std::string>> windowURLs) {
    std::lock_guard lock(mutex_);
    auto app = std::make_unique<App>();
    app->bundleId = bundleId;
    app->pid = nextPid_++;
    app->isBrowser = true;
    // A bundle id missing from the supported-browsers table keeps the default engine, yet it can
    // still compile scripts, because portCompile also checks added browsers.
    if (auto row = SupportedBrowsers::descriptor(bundleId)) {
        app->engine = row->engine;
    }
    app->windows = std::move(windowURLs);
    for (std::size_t i = 0; i < app->windows.size(); ++i) {
        // Handle is pid*1000 + index + 1: a browser with pid 7 and two windows gets 7001 and 7002.
        app->handles.push_back(static_cast<WindowHandle>(app->pid) * 1000 + i + 1);
    }
    const int pid = app->pid;
    // Adding the same bundle id twice gives two instances. Lookups by bundle id find the first
    // one, while portRunningApplications lists both.
    apps_.push_back(std::move(app));
    return pid;
}

// Has no windows and no handles, so keystrokes reach it only when sent with window handle 0, and
// it takes the editor branch of portKeystroke.
int SimulatedBrowserWorld::addApplication(const std::string& bundleId, const std::string& text) {
    std::lock_guard lock(mutex_);
    auto app = std::make_unique<App>();
    app->bundleId = bundleId;
    app->pid = nextPid_++;
    app->text = text;
    const int pid = app->pid;
    apps_.push_back(std::move(app));
    return pid;
}

int SimulatedBrowserWorld::launchBrowser(const std::string& bundleId,
                                         std::vector<std::optional<std::string>> windowURLs) {
    // addBrowser has already released the lock, and notify calls the launch observers without it,
    // so an observer may query the world.
    const int pid = addBrowser(bundleId, std::move(windowURLs));
    notify(true, bundleId);
    return pid;
}

void SimulatedBrowserWorld::quit(const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    // Removes every instance with this id. frontPid_ and focusPid_ are left as they are, so
    // frontmost then returns an empty string and keystrokes report notFocused.
    apps_.erase(
        std::remove_if(apps_.begin(), apps_.end(), [&](const auto& a) { return a->bundleId == bundleId; }),
        apps_.end());
}

void SimulatedBrowserWorld::activate(const std::string& bundleId) {
    {
        std::lock_guard lock(mutex_);
        const App* app = findLocked(bundleId);
        // An unknown bundle id gives pid 0, yet activation observers are still told about it.
        frontPid_ = app ? app->pid : 0;
        focusPid_ = frontPid_;
    }
    notify(false, bundleId);
}

std::vector<std::optional<std::string>> SimulatedBrowserWorld::windowURLs(const std::string& bundleId) const {
    std::lock_guard lock(mutex_);
    const App* app = findLocked(bundleId);
    return app ? app->windows : std::vector<std::optional<std::string>>{};
}

void SimulatedBrowserWorld::setWindowURLs(const std::string& bundleId,
                                          std::vector<std::optional<std::string>> windowURLs) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        app->windows = std::move(windowURLs);
        app->pendingAddress.reset(); // the user's own navigation replaces one under way
        // The new generation makes web-area elements handed out earlier fail to resolve, as after
        // a real navigation.
        ++app->generation;
        // Handles only grow: shrinking the list leaves handles past the last window, and growing
        // it numbers the new ones by index.
        for (std::size_t i = app->handles.size(); i < app->windows.size(); ++i) {
            app->handles.push_back(static_cast<WindowHandle>(app->pid) * 1000 + i + 1);
        }
    }
}

void SimulatedBrowserWorld::openWindow(const std::string& bundleId, const std::string& url) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        // Appends at the back, so the front window and the focused field are unchanged. Without a
        // generation bump, existing web-area elements keep resolving.
        app->windows.emplace_back(url);
        for (std::size_t i = app->handles.size(); i < app->windows.size(); ++i) {
            app->handles.push_back(static_cast<WindowHandle>(app->pid) * 1000 + i + 1);
        }
    }
}

std::string SimulatedBrowserWorld::text(const std::string& bundleId) const {
    std::lock_guard lock(mutex_);
    const App* app = findLocked(bundleId);
    return app ? app->text : std::string();
}

std::string SimulatedBrowserWorld::frontmost() const {
    std::lock_guard lock(mutex_);
    const App* app = findByPidLocked(frontPid_);
    return app ? app->bundleId : std::string();
}

// --- Knobs -----------------------------------------------------------------------------------------------

SimulatedBrowserWorld::Knobs& SimulatedBrowserWorld::knobsLocked(const std::string& bundleId) {
    // Creates the knobs on first use; readers use findKnobsLocked, which never creates them.
    auto& slot = knobs_[bundleId];
    if (!slot) {
        slot = std::make_unique<Knobs>();
    }
    return *slot;
}

void SimulatedBrowserWorld::setLatency(const std::string& bundleId, std::chrono::milliseconds latency) {
    std::lock_guard lock(mutex_);
    knobsLocked(bundleId).latency = latency;
}

void SimulatedBrowserWorld::setHanging(const std::string& bundleId, bool hanging) {
    {
        std::lock_guard lock(mutex_);
        knobsLocked(bundleId).hanging = hanging;
    }
    // Notifies after unlocking so woken calls can take the mutex at once. Clearing the flag
    // releases every call waiting for this bundle id.
    changed_.notify_all();
}

void SimulatedBrowserWorld::setCompileFails(const std::string& bundleId, bool fails) {
    std::lock_guard lock(mutex_);
    knobsLocked(bundleId).compileFails = fails;
}

void SimulatedBrowserWorld::setConsent(const std::string& bundleId, Consent consent) {
    std::lock_guard lock(mutex_);
    knobsLocked(bundleId).consent = consent;
}

void SimulatedBrowserWorld::setConsentStatus(const std::string& bundleId, std::optional<int> status) {
    std::lock_guard lock(mutex_);
    knobsLocked(bundleId).consentStatus = status;
}

void SimulatedBrowserWorld::failNextScriptRuns(const std::string& bundleId, int count, int errorCode,
                                               std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    Knobs& k = knobsLocked(bundleId);
    // Replaces any count still remaining rather than adding to it.
    k.failCount = count;
    k.failCode = errorCode;
    k.failMessage = std::move(message);
}

void SimulatedBrowserWorld::setScriptOutput(const std::string& bundleId, std::optional<std::string> output) {
    std::lock_guard lock(mutex_);
    Knobs& k = knobsLocked(bundleId);
    // Once set, the override stays; passing an empty optional makes runs return no output at all.
    k.overrideOutput = true;
    k.output = std::move(output);
}

void SimulatedBrowserWorld::setAccessibilityTree(const std::string& bundleId, std::optional<AXNode> root) {
    std::lock_guard lock(mutex_);
    knobsLocked(bundleId).tree = std::move(root);
}

void SimulatedBrowserWorld::setTrusted(bool trusted) {
    {
        std::lock_guard lock(mutex_);
        trusted_ = trusted;
    }
    // Trust observers are told on every call, even when the value is unchanged.
    notifyTrust();
}

void SimulatedBrowserWorld::setTrustSettled(bool settled) {
    {
        std::lock_guard lock(mutex_);
        trustSettled_ = settled;
    }
    notifyTrust();
}

void SimulatedBrowserWorld::setKeyboardFocus(const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    const App* app = findLocked(bundleId);
    // Moves only keyboard focus, not the frontmost app, and tells no observers.
    focusPid_ = app ? app->pid : 0;
}

void SimulatedBrowserWorld::switchFocusAfterKeystrokes(int groups, const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    // Counts sent keystroke calls: with groups 2, focus moves to bundleId right after the second
    // one. Zero or a negative value never fires.
    focusSwitchAfter_ = groups;
    focusSwitchTo_ = bundleId;
}

void SimulatedBrowserWorld::moveFocusIntoPageAfterKeystrokes(int groups) {
    std::lock_guard lock(mutex_);
    // Counts sent keystroke calls to a browser; when the count runs out, that browser's focus
    // leaves the address field for its page.
    pageFocusAfter_ = groups;
}

void SimulatedBrowserWorld::setActivationRefused(bool refused) {
    std::lock_guard lock(mutex_);
    activationRefused_ = refused;
}

// --- What happened ---------------------------------------------------------------------------------------

SimulatedBrowserWorld::CallCounts SimulatedBrowserWorld::callCounts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void SimulatedBrowserWorld::resetCallCounts() {
    std::lock_guard lock(mutex_);
    // Clears only the counters; records and concurrency peaks stay.
    counts_ = CallCounts{};
}

std::vector<SimulatedBrowserWorld::Keystroke> SimulatedBrowserWorld::keystrokes() const {
    std::lock_guard lock(mutex_);
    return keystrokes_;
}

std::vector<SimulatedBrowserWorld::RedirectEventRecord> SimulatedBrowserWorld::redirectEvents() const {
    std::lock_guard lock(mutex_);
    return redirectEvents_;
}

std::vector<std::pair<std::string, std::string>> SimulatedBrowserWorld::booleanAttributesSet() const {
    std::lock_guard lock(mutex_);
    return attributes_;
}

int SimulatedBrowserWorld::maxConcurrentRuns(const std::string& bundleId) const {
    std::lock_guard lock(mutex_);
    auto it = maxInFlightPerApp_.find(bundleId);
    // A bundle id that never ran a counted call reports 0.
    return it == maxInFlightPerApp_.end() ? 0 : it->second;
}

int SimulatedBrowserWorld::maxConcurrentRunsOverall() const {
    std::lock_guard lock(mutex_);
    return maxInFlight_;
}

int SimulatedBrowserWorld::callsInFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

int SimulatedBrowserWorld::callsHanging() const {
    std::lock_guard lock(mutex_);
    return hanging_;
}

void SimulatedBrowserWorld::clearRecords() {
    std::lock_guard lock(mutex_);
    // Clearing keystrokes also resets the shortcut count that portTypePlain compares with
    // toldOfFocusAtShortcut. Call counts and peaks stay.
    keystrokes_.clear();
    redirectEvents_.clear();
    attributes_.clear();
}

// --- Helpers -------------------------------------------------------------------------------------------

SimulatedBrowserWorld::Knobs* SimulatedBrowserWorld::findKnobsLocked(const std::string& bundleId) const {
    // Returns null when nothing was ever set, which callers treat as the defaults.
    auto it = knobs_.find(bundleId);
    return it == knobs_.end() ? nullptr : it->second.get();
}

SimulatedBrowserWorld::App* SimulatedBrowserWorld::findLocked(const std::string& bundleId) const {
    // First instance in insertion order wins when a bundle id is added more than once.
    for (const auto& a : apps_) {
        if (a->bundleId == bundleId) {
            return a.get();
        }
    }
    return nullptr;
}

SimulatedBrowserWorld::App* SimulatedBrowserWorld::findByPidLocked(int pid) const {
    for (const auto& a : apps_) {
        if (a->pid == pid) {
            return a.get();
        }
    }
    return nullptr;
}

void SimulatedBrowserWorld::notify(bool launch, const std::string& bundleId) {
    std::vector<std::function<void(const std::string&)>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, entry] : observers_) {
            if (entry.first == launch) {
                handlers.push_back(entry.second);
            }
        }
    }
    for (const auto& h : handlers) {
        h(bundleId);
    }
}

void SimulatedBrowserWorld::notifyTrust() {
    // Same copy-then-call pattern as notify, for the same reason.
    std::vector<std::function<void()>> handlers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [token, handler] : trustObservers_) {
            handlers.push_back(handler);
        }
    }
    for (const auto& h : handlers) {
        h();
    }
}

void SimulatedBrowserWorld::waitOutKnobsLocked(std::unique_lock<std::mutex>& lock,
                                               const std::string& bundleId) {
    Knobs* k = findKnobsLocked(bundleId);
    if (!k) {
        return;
    }
    // k stays valid across the unlock because each Knobs lives behind a unique_ptr, whose address
    // does not move when the map changes.
    const auto latency = k->latency;
    if (latency.count() > 0) {
        // Sleeping unlocked lets other calls proceed meanwhile, which is what lets concurrency
        // peaks above 1 be observed.
        lock.unlock();
        std::this_thread::sleep_for(latency);
        lock.lock();
    }
    // A call arriving after shutdown has started never waits. hanging_ counts the calls currently
    // blocked, for callsHanging.
    if (k->hanging && !shuttingDown_) {
        ++hanging_;
        changed_.wait(lock, [&] { return shuttingDown_ || !k->hanging; });
        --hanging_;
    }
}

std::optional<SimulatedBrowserWorld::AXNode> SimulatedBrowserWorld::treeLocked(const std::string& bundleId,
                                                                               const App* app) const {
    // A tree set through setAccessibilityTree replaces the generated one completely, including its
    // childrenReadable flags.
    if (const Knobs* k = findKnobsLocked(bundleId); k && k->tree) {
        return k->tree;
    }
    app = app ? app : findLocked(bundleId);
    if (!app) {
        return std::nullopt;
    }
    // Generated shape: application, then one window per URL, then a group, then a web area
    // carrying that URL. With two windows, "/1/0/0" is the second window's web area.
    AXNode root{"AXApplication", std::nullopt, {}, true};
    for (const auto& url : app->windows) {
        AXNode web{"AXWebArea", url, {}, true};
        AXNode group{"AXGroup", std::nullopt, {web}, true};
        root.children.push_back(AXNode{"AXWindow", std::nullopt, {group}, true});
    }
    return root;
}

SimulatedBrowserWorld::App* SimulatedBrowserWorld::appOfLocked(const AccessibilityElement& element) const {
    // An owner without '#' belongs to no app.
    const auto hash = element.owner.rfind('#');
    if (hash == std::string::npos) {
        return nullptr;
    }
    App* app = findByPidLocked(std::atoi(element.owner.c_str() + hash + 1));
    // The full owner must match again: "#5" from portApplicationElement for an unknown pid, or a
    // pid now held under another bundle id, resolves to nothing.
    return app && elementOwner(app->bundleId, app->pid) == element.owner ? app : nullptr;
}

std::optional<SimulatedBrowserWorld::AXNode>
SimulatedBrowserWorld::resolveLocked(const AccessibilityElement& element) const {
    const App* app = appOfLocked(element);
    if (!app) {
        return std::nullopt;
    }
    const auto tree = treeLocked(app->bundleId, app);
    if (!tree) {
        return std::nullopt;
    }
    const AXNode* node = &*tree;
    std::istringstream path(element.path);
    std::string part;
    // Walks "/0/0/0@3" as the parts "0", "0" and "0@3", descending one child per part; empty parts
    // from the leading slash are skipped.
    while (std::getline(path, part, '/')) {
        if (part.empty()) {
            continue;
        }
        // A page's document object lives until the next navigation.
        if (const auto at = part.find('@');
            at != std::string::npos && std::stoi(part.substr(at + 1)) != app->generation) {
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(std::stoul(part));
        // A stale index, for instance after a window closed, yields no node instead of reading
        // past the children.
        if (index >= node->children.size()) {
            return std::nullopt;
        }
        node = &node->children[index];
    }
    return *node;
}

// --- Workspace -----------------------------------------------------------------------------------------

std::string SimulatedBrowserWorld::portFrontmostBundleId() {
    {
        // Counted in its own scope because frontmost locks the mutex again.
        std::lock_guard lock(mutex_);
        ++counts_.frontmostQueries;
    }
    return frontmost();
}

std::vector<RunningApplication> SimulatedBrowserWorld::portRunningApplications(const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    ++counts_.runningQueries;
    std::vector<RunningApplication> out;
    for (const auto& a : apps_) {
        if (a->bundleId == bundleId) {
            // The active flag compares with frontPid_, which activate, portActivate and
            // portRaiseWindow set.
            out.push_back(RunningApplication{a->bundleId, a->pid, a->pid == frontPid_});
        }
    }
    return out;
}

bool SimulatedBrowserWorld::portActivate(int processId) {
    std::string bundleId;
    {
        std::lock_guard lock(mutex_);
        ++counts_.activations;
        App* app = findByPidLocked(processId);
        // A refused or unknown activation is still counted, but it changes nothing and notifies no
        // one.
        if (!app || activationRefused_) {
            return false;
        }
        frontPid_ = app->pid;
        focusPid_ = app->pid;
        bundleId = app->bundleId;
    }
    // Activation observers run outside the lock, as in activate.
    notify(false, bundleId);
    return true;
}

int SimulatedBrowserWorld::portAddObserver(bool launch, std::function<void(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    // Both observer kinds draw tokens from one counter, so a token is unique across both maps.
    const int token = nextObserver_++;
    observers_.emplace(token, std::make_pair(launch, std::move(handler)));
    return token;
}

void SimulatedBrowserWorld::portRemoveObserver(int token) {
    std::lock_guard lock(mutex_);
    observers_.erase(token);
}

// --- Scripts -------------------------------------------------------------------------------------------

ScriptHost::CompileResult SimulatedBrowserWorld::portCompile(const std::string& source) {
    std::lock_guard lock(mutex_);
    ++counts_.compiles;
    std::vector<std::pair<std::string, BrowserEngine>> candidates;
    // Candidates are every supported browser followed by every added browser, so a script compiles
    // for any added browser even when it is absent from the table.
    for (const auto& row : SupportedBrowsers::all()) {
        candidates.emplace_back(row.bundleId, row.engine);
    }
    for (const auto& a : apps_) {
        if (a->isBrowser) {
            candidates.emplace_back(a->bundleId, a->engine);
        }
    }
    for (const auto& [bundleId, engine] : candidates) {
        std::optional<ScriptKind> kind;
        // Matching is exact text equality with the generated sources; any other source fails.
        if (source == BrowserScripts::makeTabURLsScriptSource(bundleId, engine)) {
            kind = ScriptKind::tabURLs;
        } else if (source == BrowserScripts::makeRedirectScriptSource(bundleId, engine)) {
            kind = ScriptKind::redirect;
        }
        if (!kind) {
            continue;
        }
        if (const Knobs* k = findKnobsLocked(bundleId); k && k->compileFails) {
            // Fails only after the source matched, so a test can make one browser's compile fail
            // while the others succeed.
            return {nullptr, "Expected end of line but found identifier."};
        }
        return {std::make_shared<SimulatedCompiledScript>(*this, bundleId, *kind), {}};
    }
    // Source matching no known script gets a generic compile error.
    return {nullptr, "A identifier can't go after this identifier."};
}

std::optional<AppleScriptResult> SimulatedBrowserWorld::scriptRunRefusalLocked(const std::string& bundleId) {
    // Checked in this order: not running, consent denied, forced failure. A denied consent
    // therefore does not use up a forced failure.
    if (!findLocked(bundleId)) {
        return AppleScriptResult{std::nullopt, -600, std::string("Application isn't running.")};
    }
    Knobs* k = findKnobsLocked(bundleId);
    if (k && k->consent == Consent::denied) {
        return AppleScriptResult{std::nullopt, -1743, std::string("Not authorized to send Apple events.")};
    }
    // With failNextScriptRuns(id, 2, ...), runs one and two fail with the given code and run three
    // proceeds.
    if (k && k->failCount > 0) {
        --k->failCount;
        return AppleScriptResult{std::nullopt, k->failCode, k->failMessage};
    }
    return std::nullopt;
}

AppleScriptResult SimulatedBrowserWorld::portRunTabScript(const std::string& bundleId) {
    std::unique_lock lock(mutex_);
    // Counted before waiting and before any refusal, so refused and hanging runs count too.
    ++counts_.scriptRuns;
    // The run is in flight during its latency and hang, which the concurrency peaks reflect.
    InFlight inFlight(*this, bundleId);
    waitOutKnobsLocked(lock, bundleId);
    if (auto refusal = scriptRunRefusalLocked(bundleId)) {
        return *refusal;
    }
    // The refusal check has already confirmed that the app is running.
    App* app = findLocked(bundleId);
    const Knobs* k = findKnobsLocked(bundleId);
    if (k && k->overrideOutput) {
        return AppleScriptResult{k->output, std::nullopt, std::nullopt};
    }
    // Joins the non-empty window URLs with newlines: windows {"a", none, "b"} give "a\nb", and no
    // windows give an empty string.
    std::string out;
    bool first = true;
    for (const auto& url : app->windows) {
        if (!url) {
            continue;
        }
        if (!first) {
            out += '\n';
        }
        first = false;
        out += *url;
    }
    return AppleScriptResult{out, std::nullopt, std::nullopt};
}

AppleScriptResult SimulatedBrowserWorld::portRunRedirectScript(const std::string& bundleId,
                                                               const AppleEventDescriptor* event) {
    std::unique_lock lock(mutex_);
    ++counts_.scriptRuns;
    InFlight inFlight(*this, bundleId);
    waitOutKnobsLocked(lock, bundleId);
    if (auto refusal = scriptRunRefusalLocked(bundleId)) {
        return *refusal;
    }
    App* app = findLocked(bundleId);
    // Running the script's top level applies the same refusals but changes nothing.
    if (!event) {
        return AppleScriptResult{};
    }
    // The event must carry the fixed class and id codes, the redirect handler's name and exactly
    // two strings, the old URL then the new one.
    if (event->eventClass != "ascr" || event->eventId != "psbr" ||
        event->subroutineName != BrowserScripts::kRedirectHandlerName || event->directObject.size() != 2) {
        return AppleScriptResult{std::nullopt, -1708,
                                 std::string("redirectTab doesn't understand the message.")};
    }
    const std::string& oldUrl = event->directObject[0];
    const std::string& newUrl = event->directObject[1];
    // Recorded before the windows change. Every window showing exactly oldUrl takes newUrl. The
    // generation is not bumped, so existing web-area elements keep resolving.
    redirectEvents_.push_back(RedirectEventRecord{bundleId, oldUrl, newUrl});
    for (auto& w : app->windows) {
        if (w && *w == oldUrl) {
            w = newUrl;
        }
    }
    return AppleScriptResult{};
}

int SimulatedBrowserWorld::portPermissionToAutomate(const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    ++counts_.consentQueries;
    const Knobs* k = findKnobsLocked(bundleId);
    if (!k) {
        // Without knobs the answer is the same as for notAsked.
        return AutomationConsent::kConsentRequired;
    }
    if (k->consentStatus) {
        // An explicit status wins over the consent setting, so a test can return codes the Consent
        // mapping cannot produce.
        return *k->consentStatus;
    }
    switch (k->consent) {
    case Consent::granted:
        return AutomationConsent::kAllowed;
    case Consent::denied:
        return AutomationConsent::kNotPermitted;
    case Consent::notAsked:
        break;
    }
    return AutomationConsent::kConsentRequired;
}

// --- Accessibility -------------------------------------------------------------------------------------

bool SimulatedBrowserWorld::portIsTrusted() {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    return trusted_;
}

bool SimulatedBrowserWorld::portIsTrustSettled() {
    // Not counted, unlike portIsTrusted.
    std::lock_guard lock(mutex_);
    return trustSettled_;
}

int SimulatedBrowserWorld::portAddTrustObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    const int token = nextObserver_++;
    trustObservers_.emplace(token, std::move(observer));
    return token;
}

void SimulatedBrowserWorld::portRemoveTrustObserver(int token) {
    std::lock_guard lock(mutex_);
    trustObservers_.erase(token);
}

AccessibilityElement SimulatedBrowserWorld::portApplicationElement(int processId) {
    std::unique_lock lock(mutex_);
    ++counts_.accessibilityCalls;
    App* app = findByPidLocked(processId);
    if (!app) {
        // An unknown pid yields owner "#pid", which appOfLocked never resolves, so every later
        // call on it fails.
        return AccessibilityElement{"#" + std::to_string(processId), {}};
    }
    const std::string bundleId = app->bundleId;
    // Application-element requests also wait out latency and hangs, so a hanging app blocks here
    // as well.
    InFlight inFlight(*this, bundleId);
    waitOutKnobsLocked(lock, bundleId);
    return AccessibilityElement{elementOwner(bundleId, processId), {}};
}

std::optional<std::string> SimulatedBrowserWorld::portRole(const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    // Without accessibility trust, every read returns nothing.
    if (!trusted_) {
        return std::nullopt;
    }
    auto node = resolveLocked(element);
    // A node with an empty role reads as no role.
    if (!node || node->role.empty()) {
        return std::nullopt;
    }
    return node->role;
}

std::optional<std::string> SimulatedBrowserWorld::portURL(const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    if (!trusted_) {
        return std::nullopt;
    }
    auto node = resolveLocked(element);
    return node ? node->url : std::nullopt;
}

std::optional<std::vector<AccessibilityElement>>
SimulatedBrowserWorld::portChildren(const AccessibilityElement& element) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    if (!trusted_) {
        return std::nullopt;
    }
    auto node = resolveLocked(element);
    // A node marked as having unreadable children, from an override tree, gives no list at all
    // rather than an empty one.
    if (!node || !node->childrenReadable) {
        return std::nullopt;
    }
    std::vector<AccessibilityElement> out;
    const App* app = appOfLocked(element);
    for (std::size_t i = 0; i < node->children.size(); ++i) {
        // Children of "/0/0" are "/0/0/0" and so on; a web area also gets "@generation", as in
        // "/0/0/0@2", so it goes stale after the next navigation.
        std::string path = element.path + "/" + std::to_string(i);
        if (node->children[i].role == "AXWebArea" && app) {
            path += "@" + std::to_string(app->generation);
        }
        out.push_back(AccessibilityElement{element.owner, path});
    }
    return out;
}

std::optional<AccessibilityElement>
SimulatedBrowserWorld::portFocusedWindow(const AccessibilityElement& application) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    // Only the application element has a focused window, and it is always window 0, the front one.
    if (!trusted_ || !application.path.empty()) {
        return std::nullopt;
    }
    auto node = resolveLocked(application);
    if (!node || node->children.empty()) {
        return std::nullopt;
    }
    return AccessibilityElement{application.owner, "/0"};
}

bool SimulatedBrowserWorld::portSetBooleanAttribute(const AccessibilityElement& element,
                                                    const std::string& name, bool value) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    // Only setting true is recorded; the record pairs the bundle-id part of the owner with the
    // attribute name.
    if (!trusted_ || !value) {
        return false;
    }
    const auto hash = element.owner.rfind('#');
    attributes_.emplace_back(hash == std::string::npos ? element.owner : element.owner.substr(0, hash), name);
    return true;
}

// --- Keystrokes ----------------------------------------------------------------------------------------

bool SimulatedBrowserWorld::portHasKeyboardFocus(WindowHandle window) {
    std::lock_guard lock(mutex_);
    ++counts_.keystrokeCalls;
    const App* app = findByPidLocked(focusPid_);
    // True only when the focused app's front handle is the given window and the keyboard is not
    // grabbed; an app without windows never has focus here.
    return !keyboardGrabbed_ && app && !app->handles.empty() && app->handles.front() == window;
}

KeystrokeResult SimulatedBrowserWorld::portKeystroke(const std::string& group, const std::string& text,
                                                     WindowHandle window) {
    std::lock_guard lock(mutex_);
    // Counted even when the keystroke is rejected below.
    ++counts_.keystrokeCalls;
    App* app = findByPidLocked(focusPid_);
    // A grabbed keyboard is reported ahead of a held modifier, and both ahead of focus.
    if (keyboardGrabbed_) {
        return KeystrokeResult::grabbed;
    }
    if (modifierHeld_) {
        return KeystrokeResult::modifierHeld;
    }
    // An application without windows (an editor) has its focus in its one buffer.
    const bool inWindow = app && (app->handles.empty() ? window == 0 : app->handles.front() == window);
    // A browser needs the handle of its front window; an editor needs handle 0.
    if (!inWindow) {
        return KeystrokeResult::notFocused;
    }
    const std::string target = app ? app->bundleId : std::string();
    // Consecutive type groups to one target merge: typing "ab" and then "c" records a single
    // "abc".
    if (group == "type" && !keystrokes_.empty() && keystrokes_.back().group == "type" &&
        keystrokes_.back().target == target) {
        keystrokes_.back().text += text;
    } else {
        keystrokes_.push_back(Keystroke{target, group, text});
    }
    // Keys go to the page's field while it has the focus; the shortcut too when the page takes it.
    const bool inPage = app && !app->addressFocused &&
                        (app->pageTakesShortcut || (app->pageFocused && group != "focusAddressField"));
    if (app && app->isBrowser && !inPage) {
        if (group == "focusAddressField") {
            app->addressFocused = true;
            app->pageFocused = false;
            app->selected = false;
            // Focusing the field loads the pending address ahead of the front page's URL, and an
            // empty string when there are no windows.
            app->addressText = app->pendingAddress.value_or(
                app->windows.empty() ? std::string() : app->windows.front().value_or(""));
        } else if (group == "selectAll") {
            // Select-all selects only while the field is focused.
            app->selected = app->addressFocused;
        } else if (group == "type" && app->addressFocused) {
            std::string arrived = text;
            // Drops the second character once per input-method model: "https" arrives as "htps";
            // typed text of two characters or fewer is never touched.
            if (inputMethod_.present && inputMethod_.losesQueuedKey && !queuedKeyLost_ && text.size() > 2) {
                arrived.erase(1, 1);
                queuedKeyLost_ = true;
            }
            if (inputMethod_.present && inputMethod_.losesRepeatedKey) {
                // Collapses runs of equal characters: "http" arrives as "htp".
                arrived.erase(std::unique(arrived.begin(), arrived.end()), arrived.end());
            }
            // Composing stays set until escape or return. Once portTypePlain has switched the
            // input method to plain, typing stops starting a composition.
            app->composing =
                app->composing || (inputMethod_.present && inputMethod_.composes && !inputMethod_.plain);
            // Selected text is replaced, otherwise the text is appended, and then the autofill is
            // added. An empty field, typed "exa" and autofill "mple.com" give "example.com", with
            // the autofilled part selected.
            app->addressText = (app->selected ? arrived : app->addressText + arrived) + app->autofill;
            app->selected = !app->autofill.empty();
        } else if (group == "delete" && app->addressFocused) {
            // Delete removes a selected autofill unless it sticks; the typed part stays.
            if (app->selected && !app->autofillSticks && !app->autofill.empty()) {
                app->addressText.resize(app->addressText.size() - app->autofill.size());
            }
            app->selected = false;
        } else if (group == "backspace" && app->addressFocused) {
            std::size_t count = text.size();
            // With autofill "mple.com" selected in "example.com", backspace "xx" first removes the
            // autofill to give "exa", then one character to give "ex".
            if (app->selected && !app->autofill.empty() && count > 0) {
                app->addressText.resize(app->addressText.size() - app->autofill.size());
                --count;
            }
            app->selected = false;
            // Never removes more characters than the field holds.
            app->addressText.resize(app->addressText.size() - std::min(count, app->addressText.size()));
        } else if (group == "escape" && app->addressFocused) {
            // Escape restores the front page's URL and drops any selection and composition.
            app->addressText = app->windows.empty() ? std::string() : app->windows.front().value_or("");
            app->selected = false;
            app->composing = false;
        } else if (group == "return" && app->addressFocused && app->composing) {
            app->composing = false; // only the composition ends
        } else if (group == "return" && app->addressFocused) {
            // Three outcomes: the old page takes the address without a generation bump; a pending
            // navigation only records the address; otherwise the address commits with a new
            // generation. A stalled navigation changes nothing.
            if (!app->windows.empty() && app->oldPageTakesAddress) {
                app->windows.front() = app->addressText; // the same document object
            } else if (!app->windows.empty() && app->navigationPending) {
                app->pendingAddress = app->addressText;
            } else if (!app->windows.empty() && !app->navigationStalled) {
                app->windows.front() = app->addressText;
                ++app->generation;
            }
            // The field loses focus in every case, even when the navigation stalled.
            app->addressFocused = false;
        }
    } else if (app) {
        // An editor, or a page field that took the shortcut: select-all then typing replaces the user's text.
        if (group == "selectAll") {
            // Select-all followed by typing replaces the whole text, the way the user's own text
            // would be lost.
            app->selected = true;
        } else if (group == "type") {
            app->text = app->selected ? text : app->text + text;
            app->selected = false;
        } else if (group == "return") {
            app->text += "\n";
        }
    }
    // Counts only calls that reach a browser, and setting the counter to -1 stops it firing again.
    if (app && app->isBrowser && pageFocusAfter_ > 0 && --pageFocusAfter_ == 0) {
        app->addressFocused = false;
        app->pageFocused = true;
        pageFocusAfter_ = -1;
    }
    // Counts any sent call, whatever its target; the switch happens only when focusSwitchTo_ still
    // names a running app.
    if (focusSwitchAfter_ > 0 && --focusSwitchAfter_ == 0) {
        if (App* to = findLocked(focusSwitchTo_)) {
            focusPid_ = to->pid;
        }
        focusSwitchAfter_ = -1;
    }
    return KeystrokeResult::sent;
}

std::optional<WindowHandle> SimulatedBrowserWorld::portWindowHandle(const AccessibilityElement& window) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    const App* app = appOfLocked(window);
    const auto index = windowIndex(window.path);
    // With handles marked unknown, no window can be matched to its desktop handle.
    if (!trusted_ || !app || app->handlesUnknown || !index || *index >= app->handles.size()) {
        return std::nullopt;
    }
    return app->handles[*index];
}

bool SimulatedBrowserWorld::portIsActive(const AccessibilityElement& window) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    const App* app = appOfLocked(window);
    // The window must be index 0 of the app holding keyboard focus; the optional compares equal to
    // 0 only when it has a value.
    return trusted_ && app && app->pid == focusPid_ && windowIndex(window.path) == 0u;
}

std::optional<bool> SimulatedBrowserWorld::portIsLoading(const AccessibilityElement& webArea) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    const App* app = appOfLocked(webArea);
    // A stale web area, from before a navigation, resolves to nothing and reads as unknown rather
    // than not loading.
    if (!trusted_ || !app || !resolveLocked(webArea)) {
        return std::nullopt;
    }
    // A slowly loading browser counts as loading once it has had at least one navigation, through
    // setWindowURLs, a committed return or commitPendingNavigation.
    return app->loadsSlowly && app->generation > 0;
}

bool SimulatedBrowserWorld::portRaiseWindow(const AccessibilityElement& window) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    const auto hash = window.owner.rfind('#');
    App* app = hash == std::string::npos ? nullptr : appOfLocked(window);
    const auto found = windowIndex(window.path);
    if (!trusted_ || !app || activationRefused_ || !found || *found >= app->windows.size()) {
        return false;
    }
    const std::size_t index = *found;
    // Moves the window, and its handle when there is one, to the front; indexes of the other
    // windows shift, so old elements may point elsewhere.
    auto raised = app->windows[index];
    app->windows.erase(app->windows.begin() + static_cast<std::ptrdiff_t>(index));
    app->windows.insert(app->windows.begin(), std::move(raised));
    if (index < app->handles.size()) {
        const WindowHandle handle = app->handles[index];
        app->handles.erase(app->handles.begin() + static_cast<std::ptrdiff_t>(index));
        app->handles.insert(app->handles.begin(), handle);
    }
    // The app becomes frontmost and focused, but unlike portActivate no activation observers are
    // told.
    frontPid_ = app->pid;
    focusPid_ = app->pid;
    return true;
}

std::optional<AddressField> SimulatedBrowserWorld::portAddressField(const AccessibilityElement& window) {
    std::lock_guard lock(mutex_);
    ++counts_.accessibilityCalls;
    const App* app = appOfLocked(window);
    const auto index = windowIndex(window.path);
    if (!trusted_ || !app || !app->hasAddressField || !index || *index >= app->windows.size()) {
        return std::nullopt;
    }
    // Only the front window's field is ever edited; the others show their pages' addresses. A field keeps
    // its text when its browser loses the keyboard focus, but no longer says it is focused.
    if (*index == 0 && app->addressFocused) {
        // Reports focused only while this browser holds keyboard focus, while the edited text is
        // kept.
        return AddressField{app->addressText, app->pid == focusPid_};
    }
    const std::string page = app->windows[*index].value_or("");
    // The front window's field shows the pending address while a navigation is under way.
    return AddressField{*index == 0 ? app->pendingAddress.value_or(page) : page, false};
}

void SimulatedBrowserWorld::setKeyboardGrabbed(bool grabbed) {
    std::lock_guard lock(mutex_);
    keyboardGrabbed_ = grabbed;
}

void SimulatedBrowserWorld::setModifierHeld(bool held) {
    std::lock_guard lock(mutex_);
    modifierHeld_ = held;
}

void SimulatedBrowserWorld::setPageTakesShortcut(const std::string& bundleId, bool takes) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        app->pageTakesShortcut = takes;
    }
}

void SimulatedBrowserWorld::setLoadsSlowly(const std::string& bundleId, bool slowly) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        app->loadsSlowly = slowly;
    }
}

void SimulatedBrowserWorld::setOldPageTakesAddress(const std::string& bundleId, bool takes) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        app->oldPageTakesAddress = takes;
    }
}

void SimulatedBrowserWorld::setInputMethod(const InputMethodModel& model) {
    std::lock_guard lock(mutex_);
    inputMethod_ = model;
    // A new model may again lose one queued key.
    queuedKeyLost_ = false;
}

SimulatedBrowserWorld::InputMethodModel SimulatedBrowserWorld::inputMethod() const {
    std::lock_guard lock(mutex_);
    return inputMethod_;
}

PlainTyping SimulatedBrowserWorld::portTypePlain() {
    std::lock_guard lock(mutex_);
    ++counts_.inputMethodCalls;
    auto& im = inputMethod_;
    PlainTyping done;
    if (im.claims) {
        // A claimed result is returned as is, with "cannot switch" only for unusable.
        return {*im.claims, *im.claims == PlainTyping::Kind::unusable ? "cannot switch" : ""};
    }
    // Counts the address-field shortcuts recorded since the last clearRecords.
    const auto shortcuts = std::count_if(keystrokes_.begin(), keystrokes_.end(),
                                         [](const Keystroke& k) { return k.group == "focusAddressField"; });
    // The input method learns of the focus only at the given shortcut: with toldOfFocusAtShortcut
    // 2 and one shortcut recorded, the result is unfocused, and 0 means it never learns.
    if (im.present && (im.toldOfFocusAtShortcut == 0 || shortcuts < im.toldOfFocusAtShortcut)) {
        return {PlainTyping::Kind::unfocused, "no focused input context"};
    }
    if (im.present && im.composes && im.switchable) {
        // Switching sets plain, so later typing starts no composition until
        // portRestoreInputMethod.
        im.plain = true;
        done.kind = PlainTyping::Kind::switched;
    } else if (im.present) {
        // A composing input method that cannot switch is unusable; one that does not compose
        // already types plainly.
        done.kind = im.composes ? PlainTyping::Kind::unusable : PlainTyping::Kind::plain;
        done.why = im.composes ? "cannot switch" : "";
    }
    // With no input method present, a default PlainTyping is returned.
    return done;
}

bool SimulatedBrowserWorld::portRestoreInputMethod() {
    std::lock_guard lock(mutex_);
    ++counts_.inputMethodCalls;
    // Always succeeds, and composition can start again on the next typing.
    inputMethod_.plain = false;
    return true;
}

void SimulatedBrowserWorld::setWindowHandlesUnknown(const std::string& bundleId, bool unknown) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        app->handlesUnknown = unknown;
    }
}

void SimulatedBrowserWorld::setAutofill(const std::string& bundleId, const std::string& suffix, bool sticks) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        // The suffix is added after every type group into the focused field, and it is selected
        // unless the field already held text.
        app->autofill = suffix;
        app->autofillSticks = sticks;
    }
}

void SimulatedBrowserWorld::setNavigationPending(const std::string& bundleId, bool pending) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        // While set, return only records the typed address until commitPendingNavigation.
        app->navigationPending = pending;
    }
}

void SimulatedBrowserWorld::commitPendingNavigation(const std::string& bundleId) {
    std::lock_guard lock(mutex_);
    App* app = findLocked(bundleId);
    // Commits only when a navigation is under way and there is a front window; the generation bump
    // makes old web areas stale.
    if (app && app->pendingAddress && !app->windows.empty()) {
        app->windows.front() = *app->pendingAddress;
        app->pendingAddress.reset();
        ++app->generation;
    }
}

void SimulatedBrowserWorld::setHasAddressField(const std::string& bundleId, bool has) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        // Without an address field, portAddressField returns nothing for every window.
        app->hasAddressField = has;
    }
}

void SimulatedBrowserWorld::setNavigationStalled(const std::string& bundleId, bool stalled) {
    std::lock_guard lock(mutex_);
    if (App* app = findLocked(bundleId)) {
        // While set, return leaves the page and the generation unchanged but still unfocuses the
        // field.
        app->navigationStalled = stalled;
    }
}

bool SimulatedBrowserWorld::portOpenAccessibilitySettings() {
    std::lock_guard lock(mutex_);
    // Only counts the request; opening always succeeds.
    ++counts_.settingsOpens;
    return true;
}

bool SimulatedBrowserWorld::portOpenAutomationSettings() {
    std::lock_guard lock(mutex_);
    ++counts_.automationSettingsOpens;
    return true;
}

} // namespace kivo
