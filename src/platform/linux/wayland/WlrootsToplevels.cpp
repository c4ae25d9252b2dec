/*
 * Keeps a wlroots compositor's toplevel list through the foreign-toplevel protocol, and binds the
 * seat and virtual keyboard manager for the keystroke sink. Each window's handle carries an Entry
 * that buffers title, app id and activated state until the compositor's done event, then publishes
 * them and calls the change handler. A close destroys the handle, drops the entry and reports a
 * change as well. The socket is read either through readEvents, which never blocks, or through
 * roundTrip, which waits for a sync answer up to a deadline; both dispatch the same listeners.
 */
#include "platform/linux/wayland/WlrootsToplevels.h"

#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"
#include "wayland/wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace kivo {

// Ties a handle to its owner, since the static listeners receive only this entry.
struct WlrootsToplevels::Entry {
    WlrootsToplevels* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    Toplevel shown;   // as of the last done event
    Toplevel pending; // changes not yet done
};

namespace {

// Title, app id and state only fill pending; the others are ignored.
const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    .title = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                const char* title) { static_cast<WlrootsToplevels::Entry*>(data)->pending.title = title; },
    .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                 const char* appId) { static_cast<WlrootsToplevels::Entry*>(data)->pending.appId = appId; },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            bool activated = false;
            const auto* state = static_cast<const std::uint32_t*>(states->data);
            // The array holds 32-bit state values; activated is set when any one of them is the
            // activated state.
            for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
                activated = activated || state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
            }
            static_cast<WlrootsToplevels::Entry*>(data)->pending.activated = activated;
        },
    .done = nullptr, // set below: it needs the owner
    .closed = nullptr,
    .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

} // namespace

std::unique_ptr<WlrootsToplevels> WlrootsToplevels::connect(const std::string& display) {
    std::unique_ptr<WlrootsToplevels> self(new WlrootsToplevels());
    // An empty name passes null, letting libwayland choose the display from the environment.
    self->display_ = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!self->display_) {
        return nullptr;
    }
    static const wl_registry_listener registryListener = {
        .global = &WlrootsToplevels::onGlobal,
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    self->registry_ = wl_display_get_registry(self->display_);
    wl_registry_add_listener(self->registry_, &registryListener, self.get());
    // The globals, then the windows the manager lists at once.
    if (!self->roundTrip(std::chrono::seconds(2)) || !self->manager_ || !self->roundTrip(std::chrono::seconds(2))) {
        return nullptr;
    }
    return self;
}

WlrootsToplevels::~WlrootsToplevels() {
    if (!display_) {
        return;
    }
    // Handles are destroyed before the manager is stopped and the display is disconnected.
    for (auto& entry : entries_) {
        zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
    }
    if (manager_) {
        // Stop asks the compositor to finish; the manager is not destroyed here.
        zwlr_foreign_toplevel_manager_v1_stop(manager_);
    }
    if (keyboards_) {
        zwp_virtual_keyboard_manager_v1_destroy(keyboards_);
    }
    if (seat_) {
        wl_seat_destroy(seat_);
    }
    if (registry_) {
        wl_registry_destroy(registry_);
    }
    // The flush sends the destroy and stop requests before the connection closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void WlrootsToplevels::onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                std::uint32_t version) {
    auto* self = static_cast<WlrootsToplevels*>(data);
    // Only the first global of each kind is bound; the manager at most at version 3, the seat and
    // keyboard manager at version 1.
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !self->manager_) {
        self->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min<std::uint32_t>(version, 3)));
        static const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
            .toplevel = &WlrootsToplevels::onToplevel,
            .finished = &WlrootsToplevels::onFinished,
        };
        zwlr_foreign_toplevel_manager_v1_add_listener(self->manager_, &managerListener, self);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 && !self->keyboards_) {
        self->keyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void WlrootsToplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                  zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<WlrootsToplevels*>(data);
    // Built once from the shared table; the captureless lambdas become plain function pointers,
    // and the static table outlives every handle.
    static const zwlr_foreign_toplevel_handle_v1_listener listener = [] {
        zwlr_foreign_toplevel_handle_v1_listener l = kHandleListener;
        l.done = [](void* d, zwlr_foreign_toplevel_handle_v1*) {
            auto* entry = static_cast<Entry*>(d);
            // A done event publishes every pending change at once, so a reader never sees half a
            // change.
            entry->shown = entry->pending;
            entry->owner->done();
        };
        l.closed = [](void* d, zwlr_foreign_toplevel_handle_v1*) {
            auto* entry = static_cast<Entry*>(d);
            entry->owner->closed(entry);
        };
        return l;
    }();
    auto entry = std::make_unique<Entry>();
    entry->owner = self;
    entry->handle = handle;
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, entry.get());
    // Entries are appended as windows arrive, so toplevels() and activate share one index order.
    self->entries_.push_back(std::move(entry));
}

void WlrootsToplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto* self = static_cast<WlrootsToplevels*>(data);
    // The compositor has stopped sending; windows already listed stay until closed.
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    self->manager_ = nullptr;
}

void WlrootsToplevels::closed(Entry* entry) {
    zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
    // Erasing frees the entry, so `entry` is not used after this line; the handler below sees the
    // list without it.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; }),
                   entries_.end());
    done();
}

void WlrootsToplevels::done() {
    if (changed_) {
        changed_();
    }
}

int WlrootsToplevels::fd() const {
    return wl_display_get_fd(display_);
}

bool WlrootsToplevels::broken() const {
    return wl_display_get_error(display_) != 0;
}

bool WlrootsToplevels::readEvents() {
    if (broken()) {
        return false;
    }
    // The usual libwayland read sequence: dispatch queued events until a read may be prepared,
    // flush, then read only if data is waiting.
    while (wl_display_prepare_read(display_) != 0) {
        wl_display_dispatch_pending(display_);
    }
    wl_display_flush(display_);
    pollfd p{fd(), POLLIN, 0};
    // A zero timeout keeps this call from blocking; with nothing to read, the prepared read is
    // cancelled.
    if (poll(&p, 1, 0) > 0) {
        wl_display_read_events(display_);
    } else {
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    return !broken();
}

bool WlrootsToplevels::roundTrip(std::chrono::milliseconds deadline) {
    if (broken()) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool answered = false;
    static const wl_callback_listener callbackListener = {
        .done = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; },
    };
    // The sync callback is answered only after the compositor has handled every request sent
    // before it.
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &callbackListener, &answered);
    while (!answered && !broken()) {
        while (wl_display_prepare_read(display_) != 0) {
            wl_display_dispatch_pending(display_);
        }
        // Queued events just dispatched may include the answer, so the prepared read is cancelled
        // and waiting stops.
        if (answered) {
            wl_display_cancel_read(display_);
            break;
        }
        wl_display_flush(display_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd(), POLLIN, 0};
        // The wait is bounded by the time left before the deadline; running out or a poll failure
        // cancels the read and returns false.
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            wl_display_cancel_read(display_);
            break;
        }
        wl_display_read_events(display_);
        wl_display_dispatch_pending(display_);
    }
    // An answer still to come must not write into this frame.
    wl_callback_destroy(callback);
    return answered;
}

// Returns copies of the published state; pending changes are not included.
std::vector<WlrootsToplevels::Toplevel> WlrootsToplevels::toplevels() const {
    std::vector<Toplevel> list;
    for (const auto& entry : entries_) {
        list.push_back(entry->shown);
    }
    return list;
}

bool WlrootsToplevels::activate(std::size_t index) {
    // An index outside the list, or the lack of a seat, gives false without any request.
    if (index >= entries_.size() || !seat_) {
        return false;
    }
    zwlr_foreign_toplevel_handle_v1_activate(entries_[index]->handle, seat_);
    // True means only that the request was sent; whether the compositor raises the window is not
    // reported.
    return wl_display_flush(display_) >= 0;
}

} // namespace kivo
