#pragma once

#include "platform/linux/wayland/WindowList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;
struct zwp_virtual_keyboard_manager_v1;
struct org_kde_plasma_window_management;
struct org_kde_plasma_window;
struct org_kde_kwin_fake_input;

namespace kivo {

// The toplevel windows of a Wayland compositor, on a connection of their own: each window's app id,
// title, whether it is the active one and, where the compositor tells it, its process. It is the window
// list of wlroots (sway and its kin, `zwlr_foreign_toplevel_manager_v1`: no processes) or of KWin
// (`org_kde_plasma_window_management`, offered only to a program its desktop entry grants it). The same
// connection offers the compositor's way of typing: wlroots' virtual keyboard, KWin's fake input.
// Not thread-safe: one owner reads it, either through `readEvents` when the connection's socket is
// readable, or through `roundTrip`, which waits for the compositor's answer up to a deadline.
class CompositorWindows final : public WindowList {
public:
    // How long a new connection waits for the compositor's list of globals.
    static constexpr std::chrono::seconds kFirstAnswerDeadline{10};

    // None when there is no compositor at `display` (empty: $WAYLAND_DISPLAY) or it gives Kivo no window
    // list.
    static std::unique_ptr<CompositorWindows> connect(const std::string& display);
    ~CompositorWindows() override;
    CompositorWindows(const CompositorWindows&) = delete;
    CompositorWindows& operator=(const CompositorWindows&) = delete;

    int fd() const override;
    // Handles what the compositor sent, without waiting; false once the connection broke.
    bool readEvents() override;
    // Sends what is queued and handles everything the compositor sent before its answer; false when the
    // answer did not come by the deadline or the connection broke.
    bool roundTrip(std::chrono::milliseconds deadline);
    bool broken() const;

    // The windows in the order they opened.
    std::vector<Toplevel> toplevels() const override;
    // Asks the compositor to activate the window at `index` of `toplevels()`.
    bool activate(std::size_t index) override;

    wl_display* display() const { return display_; }
    wl_seat* seat() const { return seat_; }
    // The virtual keyboard manager when the compositor offers one (wlroots).
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboards_; }
    // Fake input when the compositor offers it at version 4, with keys (KWin).
    org_kde_kwin_fake_input* fakeInput() const { return fakeInput_; }

    struct Entry; // one window with its listener's state

private:
    CompositorWindows() = default;
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
    static void onPlasmaWindow(void* data, org_kde_plasma_window_management* manager, std::uint32_t id);
    void addPlasmaWindow(org_kde_plasma_window* window);

public: // called from the listeners
    void closed(Entry* entry);
    void done();

private:
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    org_kde_plasma_window_management* plasma_ = nullptr;
    std::uint32_t plasmaVersion_ = 0;
    zwp_virtual_keyboard_manager_v1* keyboards_ = nullptr;
    org_kde_kwin_fake_input* fakeInput_ = nullptr;
    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace kivo
