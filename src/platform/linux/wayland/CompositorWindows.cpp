#include "platform/linux/wayland/CompositorWindows.h"

#include "wayland/fake-input-client-protocol.h"
#include "wayland/plasma-window-management-client-protocol.h"
#include "wayland/virtual-keyboard-unstable-v1-client-protocol.h"
#include "wayland/wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace kivo {

struct CompositorWindows::Entry {
    CompositorWindows* owner = nullptr;
    zwlr_foreign_toplevel_handle_v1* handle = nullptr; // wlroots
    org_kde_plasma_window* window = nullptr;           // KWin
    Toplevel shown;                                    // as of the last done event
    Toplevel pending;                                  // changes not yet done
    bool told = false; // KWin: its initial state came, and each change is complete from then on

    // KWin sends no done event after a change, only after the initial state.
    void changedPlasma() {
        if (told) {
            shown = pending;
            owner->done();
        }
    }
};

namespace {

const zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
    .title = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                const char* title) { static_cast<CompositorWindows::Entry*>(data)->pending.title = title; },
    .app_id = [](void* data, zwlr_foreign_toplevel_handle_v1*,
                 const char* appId) { static_cast<CompositorWindows::Entry*>(data)->pending.appId = appId; },
    .output_enter = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .output_leave = [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    .state =
        [](void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
            bool activated = false;
            const auto* state = static_cast<const std::uint32_t*>(states->data);
            for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
                activated = activated || state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
            }
            static_cast<CompositorWindows::Entry*>(data)->pending.activated = activated;
        },
    .done = nullptr, // set below: it needs the owner
    .closed = nullptr,
    .parent = [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {},
};

CompositorWindows::Entry* entryOf(void* data) {
    return static_cast<CompositorWindows::Entry*>(data);
}

const org_kde_plasma_window_listener kPlasmaWindowListener = {
    .title_changed =
        [](void* data, org_kde_plasma_window*, const char* title) {
            entryOf(data)->pending.title = title;
            entryOf(data)->changedPlasma();
        },
    .app_id_changed =
        [](void* data, org_kde_plasma_window*, const char* appId) {
            entryOf(data)->pending.appId = appId;
            entryOf(data)->changedPlasma();
        },
    .state_changed =
        [](void* data, org_kde_plasma_window*, std::uint32_t flags) {
            entryOf(data)->pending.activated = (flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE) != 0;
            entryOf(data)->changedPlasma();
        },
    .virtual_desktop_changed = [](void*, org_kde_plasma_window*, std::int32_t) {},
    .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
    .unmapped = [](void* data, org_kde_plasma_window*) { entryOf(data)->owner->closed(entryOf(data)); },
    .initial_state =
        [](void* data, org_kde_plasma_window*) {
            entryOf(data)->told = true;
            entryOf(data)->changedPlasma();
        },
    // KWin sends some events of later versions than the one bound too: each is taken and left.
    .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
    .geometry = [](void*, org_kde_plasma_window*, std::int32_t, std::int32_t, std::uint32_t,
                   std::uint32_t) {},
    .icon_changed = [](void*, org_kde_plasma_window*) {},
    .pid_changed =
        [](void* data, org_kde_plasma_window*, std::uint32_t pid) {
            entryOf(data)->pending.processId = static_cast<int>(pid);
            entryOf(data)->changedPlasma();
        },
    .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
    .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
    .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
    .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
    .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
};

// Version 4 has the initial state event and everything Kivo reads; from version 13 windows are named by
// uuid, and KWin 5.27 fills in only windows asked for by it.
constexpr std::uint32_t kPlasmaVersion = 4;
constexpr std::uint32_t kPlasmaUuidVersion = 13;
constexpr std::uint32_t kPlasmaNewestVersion = 16;

} // namespace

std::unique_ptr<CompositorWindows> CompositorWindows::connect(const std::string& display) {
    std::unique_ptr<CompositorWindows> self(new CompositorWindows());
    self->display_ = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!self->display_) {
        return nullptr;
    }
    static const wl_registry_listener registryListener = {
        .global = &CompositorWindows::onGlobal,
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    self->registry_ = wl_display_get_registry(self->display_);
    wl_registry_add_listener(self->registry_, &registryListener, self.get());
    // The globals, then the windows the manager lists at once. KWin decides for each global whether this
    // program may have it, from its list of applications: on a new connection that took over two seconds
    // here, so the first answer has longer.
    // KWin's windows are asked for by uuid as they are announced: their state comes a round later.
    if (!self->roundTrip(kFirstAnswerDeadline) || (!self->manager_ && !self->plasma_) ||
        !self->roundTrip(std::chrono::seconds(2)) ||
        (self->plasma_ && !self->roundTrip(std::chrono::seconds(2)))) {
        return nullptr;
    }
    return self;
}

CompositorWindows::~CompositorWindows() {
    if (!display_) {
        return;
    }
    for (auto& entry : entries_) {
        if (entry->handle) {
            zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
        } else {
            org_kde_plasma_window_destroy(entry->window);
        }
    }
    if (manager_) {
        zwlr_foreign_toplevel_manager_v1_stop(manager_);
    }
    if (plasma_) {
        org_kde_plasma_window_management_destroy(plasma_);
    }
    if (fakeInput_) {
        org_kde_kwin_fake_input_destroy(fakeInput_);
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
    wl_display_flush(display_);
    wl_display_disconnect(display_);
}

void CompositorWindows::onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    auto* self = static_cast<CompositorWindows*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 && !self->manager_) {
        self->manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             std::min<std::uint32_t>(version, 3)));
        static const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
            .toplevel = &CompositorWindows::onToplevel,
            .finished = &CompositorWindows::onFinished,
        };
        zwlr_foreign_toplevel_manager_v1_add_listener(self->manager_, &managerListener, self);
    } else if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0 &&
               !self->plasma_ && version >= kPlasmaVersion) {
        self->plasmaVersion_ = std::min(version, kPlasmaNewestVersion);
        self->plasma_ = static_cast<org_kde_plasma_window_management*>(wl_registry_bind(
            registry, name, &org_kde_plasma_window_management_interface, self->plasmaVersion_));
        static const org_kde_plasma_window_management_listener plasmaListener = {
            .show_desktop_changed = [](void*, org_kde_plasma_window_management*, std::uint32_t) {},
            .window = &CompositorWindows::onPlasmaWindow,
            .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
            .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
            .window_with_uuid =
                [](void* data, org_kde_plasma_window_management* manager, std::uint32_t, const char* uuid) {
                    auto* self = static_cast<CompositorWindows*>(data);
                    self->addPlasmaWindow(org_kde_plasma_window_management_get_window_by_uuid(manager, uuid));
                },
        };
        org_kde_plasma_window_management_add_listener(self->plasma_, &plasmaListener, self);
    } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !self->fakeInput_ &&
               version >= 4) {
        self->fakeInput_ = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
        self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 &&
               !self->keyboards_) {
        self->keyboards_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

void CompositorWindows::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                   zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<CompositorWindows*>(data);
    static const zwlr_foreign_toplevel_handle_v1_listener listener = [] {
        zwlr_foreign_toplevel_handle_v1_listener l = kHandleListener;
        l.done = [](void* d, zwlr_foreign_toplevel_handle_v1*) {
            auto* entry = static_cast<Entry*>(d);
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
    self->entries_.push_back(std::move(entry));
}

void CompositorWindows::onPlasmaWindow(void* data, org_kde_plasma_window_management* manager,
                                       std::uint32_t id) {
    auto* self = static_cast<CompositorWindows*>(data);
    if (self->plasmaVersion_ < kPlasmaUuidVersion) {
        self->addPlasmaWindow(org_kde_plasma_window_management_get_window(manager, id));
    }
}

void CompositorWindows::addPlasmaWindow(org_kde_plasma_window* window) {
    auto entry = std::make_unique<Entry>();
    entry->owner = this;
    entry->window = window;
    org_kde_plasma_window_add_listener(entry->window, &kPlasmaWindowListener, entry.get());
    entries_.push_back(std::move(entry));
}

void CompositorWindows::onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager) {
    auto* self = static_cast<CompositorWindows*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    self->manager_ = nullptr;
}

void CompositorWindows::closed(Entry* entry) {
    if (entry->handle) {
        zwlr_foreign_toplevel_handle_v1_destroy(entry->handle);
    } else {
        org_kde_plasma_window_destroy(entry->window);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; }),
                   entries_.end());
    done();
}

void CompositorWindows::done() {
    changed();
}

int CompositorWindows::fd() const {
    return wl_display_get_fd(display_);
}

bool CompositorWindows::broken() const {
    return wl_display_get_error(display_) != 0;
}

bool CompositorWindows::readEvents() {
    if (broken()) {
        return false;
    }
    while (wl_display_prepare_read(display_) != 0) {
        wl_display_dispatch_pending(display_);
    }
    wl_display_flush(display_);
    pollfd p{fd(), POLLIN, 0};
    if (poll(&p, 1, 0) > 0) {
        wl_display_read_events(display_);
    } else {
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
    return !broken();
}

bool CompositorWindows::roundTrip(std::chrono::milliseconds deadline) {
    if (broken()) {
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool answered = false;
    static const wl_callback_listener callbackListener = {
        .done = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; },
    };
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &callbackListener, &answered);
    while (!answered && !broken()) {
        while (wl_display_prepare_read(display_) != 0) {
            wl_display_dispatch_pending(display_);
        }
        if (answered) {
            wl_display_cancel_read(display_);
            break;
        }
        wl_display_flush(display_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd(), POLLIN, 0};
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

std::vector<CompositorWindows::Toplevel> CompositorWindows::toplevels() const {
    std::vector<Toplevel> list;
    for (const auto& entry : entries_) {
        if (entry->handle || entry->told) {
            list.push_back(entry->shown);
        }
    }
    return list;
}

bool CompositorWindows::activate(std::size_t index) {
    // The index counts the windows `toplevels` lists.
    Entry* entry = nullptr;
    for (const auto& e : entries_) {
        if ((e->handle || e->told) && index-- == 0) {
            entry = e.get();
            break;
        }
    }
    if (!entry) {
        return false;
    }
    if (entry->window) {
        org_kde_plasma_window_set_state(entry->window, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                        ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    } else if (seat_) {
        zwlr_foreign_toplevel_handle_v1_activate(entry->handle, seat_);
    } else {
        return false;
    }
    return wl_display_flush(display_) >= 0;
}

} // namespace kivo
