/*
 * Keeps a Wayland client connection apart from Qt's. On it, the code puts a full-output
 * layer-shell surface on chosen outputs and paints each through a caller's painter into
 * shared-memory buffers. Outputs, Escape presses, left clicks, focus and idle time are reported as
 * Qt signals or queries. The listener struct's static callbacks receive each protocol event and
 * write into the connection's state; connect binds the globals with two bounded round trips, then
 * hands reading to a socket notifier that calls dispatch. open creates a surface that waits for
 * its first configure, which acks, sizes and draws it; if the connection fails, lose drops every
 * proxy pointer and emits connectionLost.
 */
#include "ui/shield/LayerShellVeils.h"

#include "core/Log.h"

// The protocol names an argument `namespace`, a C++ keyword.
#define namespace layerNamespace
#include "wayland/wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
#include "wayland/idle-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kivo {

// One bound wl_output and what it has said so far; geometry, mode, scale and name come as separate
// events, so described is published only after done.
struct LayerShellVeils::OutputState {
    LayerShellVeils* owner = nullptr;
    // The registry name, which globalRemove and the veils match on.
    std::uint32_t globalName = 0;
    wl_output* output = nullptr;
    Output described;
    QPoint position;
    // Current mode in device pixels, divided by the scale into the logical frame at done.
    QSize modePixels;
    bool done = false;
};

// One layer surface on one output, kept in veils_ under its id.
struct LayerShellVeils::Veil {
    LayerShellVeils* owner = nullptr;
    int id = 0;
    // The output's registry name rather than its display name, so draw can find the current scale
    // and globalRemove can find the veil.
    std::uint32_t outputName = 0;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    Painter painter;
    QSize size; // logical, from the last configure
    int scale = 1;
    // Set once a buffer was committed, or once the output or surface is gone; allShown waits for
    // every veil to reach it.
    bool shown = false;
};

// One shared-memory wl_buffer with its mapping; busy from attach until the compositor releases it,
// and not painted into meanwhile.
struct LayerShellVeils::Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    std::size_t bytes = 0;
    QSize pixels;
    bool busy = false;

    // lose sets buffer to null first, so after a lost connection only the mapping is freed here.
    ~Buffer() {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (data)
            munmap(data, bytes);
    }
};

// The C callbacks of the protocol objects, each handing over to the connection.
struct LayerShellListeners {
    // Listeners given the connection as user data come back through here; the output, veil, buffer
    // and sync listeners carry their own data instead.
    static LayerShellVeils& of(void* data) { return *static_cast<LayerShellVeils*>(data); }

    // Binds each interface at the lower of the compositor's version and the one this code speaks,
    // e.g. a compositor offering wl_compositor 6 is bound at 4.
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto& self = of(data);
        const auto bind = [&](const wl_interface* wanted, std::uint32_t highest) {
            return wl_registry_bind(registry, name, wanted, std::min(version, highest));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
            self.compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            self.shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
            self.layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 2));
        } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
            self.idle_ = static_cast<org_kde_kwin_idle*>(bind(&org_kde_kwin_idle_interface, 1));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self.seat_) {
            self.seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
            wl_seat_add_listener(self.seat_, &seatListener, &self);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            self.addOutput(name, version);
        }
    }
    // Only outputs are followed; the removal of any other global is ignored.
    static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
        auto& self = of(data);
        auto it = std::find_if(self.outputs_.begin(), self.outputs_.end(),
                               [&](const auto& o) { return o->globalName == name; });
        if (it == self.outputs_.end())
            return;
        // allShown would otherwise wait for ever on veils of this output, as they will never be
        // drawn.
        for (auto& [id, veil] : self.veils_) {
            if (veil->outputName == name)
                veil->shown = true; // gone with its output: nothing to wait for
        }
        // The proxy is destroyed before its OutputState is erased, since that state is its
        // listener's user data.
        wl_output_destroy((*it)->output);
        self.outputs_.erase(it);
        self.outputsChangedLater();
    }
    static constexpr wl_registry_listener registryListener{global, globalRemove};

    // The position in the compositor's global space becomes the frame's top-left.
    static void outputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                               std::int32_t, std::int32_t, const char*, const char*, std::int32_t) {
        static_cast<LayerShellVeils::OutputState*>(data)->position = {x, y};
    }
    static void outputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                           std::int32_t height, std::int32_t) {
        // Only the current mode is kept; other advertised modes are ignored.
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<LayerShellVeils::OutputState*>(data)->modePixels = {width, height};
    }
    // Builds the logical frame from the latest events, e.g. a 3840×2160 mode at scale 2 and
    // position 1920,0 gives QRect(1920, 0, 1920, 1080); a scale below 1 is taken as 1.
    static void outputDone(void* data, wl_output*) {
        auto& o = *static_cast<LayerShellVeils::OutputState*>(data);
        const int scale = std::max(1, o.described.scale);
        o.described.frame = QRect(o.position, o.modePixels / scale);
        o.done = true;
        // Every done, including later ones after a mode or scale change, queues an outputsChanged.
        o.owner->outputsChangedLater();
    }
    static void outputScale(void* data, wl_output*, std::int32_t factor) {
        static_cast<LayerShellVeils::OutputState*>(data)->described.scale = factor;
    }
    // Replaces the placeholder set in addOutput; wl_output sends this event only from version 4.
    static void outputName(void* data, wl_output*, const char* name) {
        static_cast<LayerShellVeils::OutputState*>(data)->described.name = name;
    }
    static void outputDescription(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener outputListener{outputGeometry, outputMode, outputDone,
                                                       outputScale,    outputName, outputDescription};

    // The seat sends its whole capability set each time: a device is taken when its bit appears
    // and released when the bit goes.
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
        auto& self = of(data);
        if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !self.keyboard_) {
            self.keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(self.keyboard_, &keyboardListener, &self);
        }
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self.pointer_) {
            self.pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self.pointer_, &pointerListener, &self);
        }
        // A keyboard or mouse unplugged: its focus goes with it.
        if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD) && self.keyboard_) {
            wl_keyboard_release(self.keyboard_);
            self.keyboard_ = nullptr;
            if (self.keyboardFocus_) {
                self.keyboardFocus_ = nullptr;
                emit self.keyboardFocusChanged();
            }
        }
        if (!(caps & WL_SEAT_CAPABILITY_POINTER) && self.pointer_) {
            wl_pointer_release(self.pointer_);
            self.pointer_ = nullptr;
            self.pointerFocus_ = nullptr;
        }
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener seatListener{capabilities, seatName};

    // The fd is closed on every path; the text is mapped read-only and compiled with length size -
    // 1, since the protocol's keymap string ends in a NUL.
    static void keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        auto& self = of(data);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
            close(fd);
            return;
        }
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (text == MAP_FAILED)
            return;
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(self.xkb_, static_cast<const char*>(text), size - 1,
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, size);
        if (!keymap)
            return;
        // The old state and keymap are released only after the new keymap compiled, so a keymap
        // that fails to compile leaves the previous one in use.
        xkb_state_unref(self.xkbState_);
        xkb_keymap_unref(self.keymap_);
        self.keymap_ = keymap;
        self.xkbState_ = xkb_state_new(keymap);
    }
    static void keyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
        auto& self = of(data);
        self.keyboardFocus_ = surface;
        emit self.keyboardFocusChanged();
    }
    static void keyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        auto& self = of(data);
        self.keyboardFocus_ = nullptr;
        emit self.keyboardFocusChanged();
    }
    static void key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        auto& self = of(data);
        if (state != WL_KEYBOARD_KEY_STATE_PRESSED)
            return;
        // Escape as the user's layout gives it; without a keymap, the key labelled so.
        const bool escape = self.xkbState_
                                ? xkb_state_key_get_one_sym(self.xkbState_, key + 8) == XKB_KEY_Escape
                                : key == KEY_ESC;
        // xkb keycodes are evdev codes plus 8. The signal is emitted on a later turn, as with
        // clicks, so a handler that takes veils down does not run inside dispatching.
        if (escape)
            QMetaObject::invokeMethod(
                &self, [&self] { emit self.escapePressed(); }, Qt::QueuedConnection);
    }
    // Keeps the xkb state's modifiers and group current, so the keysym read in key follows Shift
    // and layout switches.
    static void modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        auto& self = of(data);
        if (self.xkbState_)
            xkb_state_update_mask(self.xkbState_, depressed, latched, locked, 0, 0, group);
    }
    static void repeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    static constexpr wl_keyboard_listener keyboardListener{keymap, keyboardEnter, keyboardLeave,
                                                           key,    modifiers,     repeatInfo};

    // The position is surface-local; the cursor is set with this enter's serial, which
    // wl_pointer's set_cursor requires.
    static void pointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y) {
        auto& self = of(data);
        self.pointerFocus_ = surface;
        self.pointerPosition_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
        self.setCursor(serial);
        emit self.pointerFocusChanged();
    }
    static void pointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        of(data).pointerFocus_ = nullptr;
        emit of(data).pointerFocusChanged();
    }
    // Only the position is kept; it is read when a button is released.
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        of(data).pointerPosition_ = {wl_fixed_to_double(x), wl_fixed_to_double(y)};
    }
    static void button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
                       std::uint32_t state) {
        auto& self = of(data);
        // Only a left-button release counts as a click.
        if (button != BTN_LEFT || state != WL_POINTER_BUTTON_STATE_RELEASED)
            return;
        if (LayerShellVeils::Veil* veil = self.veilOf(self.pointerFocus_)) {
            // Id and position are captured by value, as the veil may be gone by the time the
            // queued call runs.
            const int id = veil->id;
            const QPointF at = self.pointerPosition_;
            // Handled on a later turn: a click may take the veils down.
            QMetaObject::invokeMethod(
                &self, [&self, id, at] { emit self.clicked(id, at); }, Qt::QueuedConnection);
        }
    }
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    static void frame(void*, wl_pointer*) {}
    static void axisSource(void*, wl_pointer*, std::uint32_t) {}
    static void axisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void axisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    // The last slot is filled with axisDiscrete, whose signature it shares; the seat is bound at
    // version 5, below the version that sends that event.
    static constexpr wl_pointer_listener pointerListener{pointerEnter, pointerLeave, motion,     button,
                                                         axis,         frame,        axisSource, axisStop,
                                                         axisDiscrete, axisDiscrete};

    // Each configure is acked and answered with a fresh draw at the new size.
    static void layerConfigure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                               std::uint32_t height) {
        auto& veil = *static_cast<LayerShellVeils::Veil*>(data);
        veil.owner->configure(veil, serial, width, height);
    }
    static void layerClosed(void* data, zwlr_layer_surface_v1*) {
        // The output went away; the compositor shows the surface nowhere. The shield follows the
        // output's removal, which comes with it.
        static_cast<LayerShellVeils::Veil*>(data)->shown = true;
    }
    static constexpr zwlr_layer_surface_v1_listener layerListener{layerConfigure, layerClosed};

    // The compositor has finished reading the buffer, so buffer() may paint into it again.
    static void release(void* data, wl_buffer*) { static_cast<LayerShellVeils::Buffer*>(data)->busy = false; }
    static constexpr wl_buffer_listener bufferListener{release};

    // Sent once the watched time passes without input; the moment is kept so idleTime can add what
    // has passed since.
    static void idle(void* data, org_kde_kwin_idle_timeout*) {
        of(data).idleSince_ = std::chrono::steady_clock::now();
    }
    // Input came again: idleTime answers 0 until the next idle event.
    static void resumed(void* data, org_kde_kwin_idle_timeout*) { of(data).idleSince_.reset(); }
    static constexpr org_kde_kwin_idle_timeout_listener idleListener{idle, resumed};

    // data points at roundtrip's local flag; the callback fires once, so it is destroyed here.
    static void syncDone(void* data, wl_callback* callback, std::uint32_t) {
        *static_cast<bool*>(data) = true;
        wl_callback_destroy(callback);
    }
    static constexpr wl_callback_listener syncListener{syncDone};
};

// Returns null, after a log line, when there is no compositor, when it does not answer both round
// trips before the deadline, or when it lacks layer shell, compositor or shm; the unique_ptr frees
// the partly built object.
std::unique_ptr<LayerShellVeils> LayerShellVeils::connect(std::chrono::milliseconds deadline) {
    std::unique_ptr<LayerShellVeils> self(new LayerShellVeils);
    // WAYLAND_DISPLAY, or the default socket of a session that names only its type.
    self->display_ = wl_display_connect(nullptr);
    if (!self->display_) {
        qCWarning(lcLifecycle, "Shield: no connection to the Wayland compositor");
        return nullptr;
    }
    self->xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    self->registry_ = wl_display_get_registry(self->display_);
    wl_registry_add_listener(self->registry_, &LayerShellListeners::registryListener, self.get());
    // One deadline covers both round trips, e.g. with 2000 ms the second gets only what the first
    // left.
    const auto until = std::chrono::steady_clock::now() + deadline;
    // The globals, then what the outputs and the seat say about themselves.
    if (!self->roundtrip(until) || !self->roundtrip(until)) {
        qCWarning(lcLifecycle, "Shield: the Wayland compositor did not answer in time");
        return nullptr;
    }
    if (!self->layerShell_ || !self->compositor_ || !self->shm_) {
        qCInfo(lcLifecycle, "Shield: the Wayland compositor offers no layer shell");
        return nullptr;
    }
    // The default cursor theme at size 24; it may be null, which setCursor checks.
    self->cursorTheme_ = wl_cursor_theme_load(nullptr, 24, self->shm_);
    self->cursorSurface_ = wl_compositor_create_surface(self->compositor_);
    // From here on, events are read on Qt's event loop whenever the socket is readable.
    self->notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(self->display_), QSocketNotifier::Read);
    QObject::connect(self->notifier_.get(), &QSocketNotifier::activated, self.get(),
                     [s = self.get()] { s->dispatch(); });
    return self;
}

// The notifier goes first so no dispatch runs midway; surfaces are destroyed before their buffers,
// and every proxy before the registry and the display.
LayerShellVeils::~LayerShellVeils() {
    notifier_.reset();
    // After lose the display is null and its objects are gone, so only the xkb objects are left to
    // free.
    if (display_) {
        for (auto& [id, veil] : veils_)
            destroyVeil(*veil);
        veils_.clear();
        buffers_.clear();
        for (auto& o : outputs_)
            wl_output_destroy(o->output);
        outputs_.clear();
        if (cursorSurface_)
            wl_surface_destroy(cursorSurface_);
        if (cursorTheme_)
            wl_cursor_theme_destroy(cursorTheme_);
        if (keyboard_)
            wl_keyboard_destroy(keyboard_);
        if (pointer_)
            wl_pointer_destroy(pointer_);
        if (seat_)
            wl_seat_destroy(seat_);
        if (idleTimeout_)
            org_kde_kwin_idle_timeout_release(idleTimeout_);
        if (idle_)
            org_kde_kwin_idle_destroy(idle_);
        if (layerShell_)
            zwlr_layer_shell_v1_destroy(layerShell_);
        if (shm_)
            wl_shm_destroy(shm_);
        if (compositor_)
            wl_compositor_destroy(compositor_);
        if (registry_)
            wl_registry_destroy(registry_);
        wl_display_flush(display_);
        wl_display_disconnect(display_);
    }
    xkb_state_unref(xkbState_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(xkb_);
}

// Sends a sync and reads events until its done arrives, giving up at deadline; false on timeout or
// on a protocol or socket error.
bool LayerShellVeils::roundtrip(std::chrono::steady_clock::time_point deadline) {
    bool done = false;
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &LayerShellListeners::syncListener, &done);
    while (!done) {
        // prepare_read fails while events are already queued; those are dispatched first, which
        // may itself deliver done.
        while (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0)
                return false;
        }
        // Every successful prepare_read is matched by read_events or cancel_read, as libwayland
        // requires.
        if (done) {
            wl_display_cancel_read(display_);
            break;
        }
        // Flushed so the sync request reaches the compositor before the wait.
        wl_display_flush(display_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
        // A deadline already past does not poll and fails; e.g. with 30 ms left, poll waits at
        // most 30 ms.
        const int ready = left.count() > 0 ? poll(&fd, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display_);
            // A signal interrupted poll: the loop tries again with whatever time is left.
            if (ready < 0 && errno == EINTR)
                continue;
            return false;
        }
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
            return false;
    }
    return true;
}

// Runs when the notifier finds the socket readable; any read or dispatch error drops the whole
// connection through lose.
void LayerShellVeils::dispatch() {
    if (!display_)
        return;
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0)
            return lose();
    }
    // The socket is readable: reading does not wait.
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
        return lose();
    // Requests made by the listeners while dispatching go out now.
    flush();
}

// EAGAIN means the socket buffer is full and the rest goes out on a later flush; any other error
// ends the connection.
void LayerShellVeils::flush() {
    if (display_ && wl_display_flush(display_) < 0 && errno != EAGAIN)
        lose();
}

// A second call finds no display and does nothing.
void LayerShellVeils::lose() {
    if (!display_)
        return;
    qCWarning(lcLifecycle, "Shield: the connection to the Wayland compositor is lost (%s)",
              std::strerror(wl_display_get_error(display_)));
    notifier_.reset();
    // Every object went with the connection; only the client's memory is left to free.
    for (auto& [id, veil] : veils_) {
        // With these pointers null, destroyVeil and Buffer's destructor touch no proxy of the dead
        // connection.
        veil->layer = nullptr;
        veil->surface = nullptr;
    }
    veils_.clear();
    for (auto& b : buffers_)
        b->buffer = nullptr;
    buffers_.clear();
    outputs_.clear();
    wl_display_disconnect(display_);
    display_ = nullptr;
    registry_ = nullptr;
    compositor_ = nullptr;
    shm_ = nullptr;
    seat_ = nullptr;
    keyboard_ = nullptr;
    pointer_ = nullptr;
    layerShell_ = nullptr;
    idle_ = nullptr;
    idleTimeout_ = nullptr;
    idleSince_.reset();
    cursorSurface_ = nullptr;
    keyboardFocus_ = pointerFocus_ = nullptr;
    // Emitted last, with every member cleared, so handlers see a dead connection; open returns 0
    // from now on.
    emit connectionLost();
}

void LayerShellVeils::addOutput(std::uint32_t name, std::uint32_t version) {
    auto state = std::make_unique<OutputState>();
    state->owner = this;
    state->globalName = name;
    // A placeholder in case the output sends no name event, as wl_output before version 4 does
    // not; registry names differ between outputs, so it tells them apart.
    state->described.name = "wl_output-" + std::to_string(name);
    // Bound at most at version 4, the version that adds the name event.
    state->output = static_cast<wl_output*>(
        wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, 4u)));
    wl_output_add_listener(state->output, &LayerShellListeners::outputListener, state.get());
    outputs_.push_back(std::move(state));
}

void LayerShellVeils::outputsChangedLater() {
    // A new output, one gone or one whose frame changed: told once the compositor's news is read.
    QMetaObject::invokeMethod(
        this, [this] { emit outputsChanged(); }, Qt::QueuedConnection);
}

// Outputs still waiting for their first done are left out, so every listed frame is complete.
std::vector<LayerShellVeils::Output> LayerShellVeils::outputs() const {
    std::vector<Output> result;
    for (const auto& o : outputs_) {
        if (o->done)
            result.push_back(o->described);
    }
    return result;
}

// Returns 0 when the display is lost or no finished output has that name; otherwise the new veil's
// id.
int LayerShellVeils::open(const std::string& outputName, Painter painter) {
    auto it = std::find_if(outputs_.begin(), outputs_.end(),
                           [&](const auto& o) { return o->done && o->described.name == outputName; });
    if (!display_ || it == outputs_.end())
        return 0;
    auto veil = std::make_unique<Veil>();
    veil->owner = this;
    veil->id = nextId_++;
    veil->outputName = (*it)->globalName;
    veil->painter = std::move(painter);
    // Taken now and refreshed by draw, since the output's scale can change.
    veil->scale = std::max(1, (*it)->described.scale);
    veil->surface = wl_compositor_create_surface(compositor_);
    // A veil opened while standing aside starts in the top layer without the keyboard, like the
    // others.
    veil->layer = zwlr_layer_shell_v1_get_layer_surface(
        layerShell_, veil->surface, (*it)->output,
        asideNow_ ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "kivo-shield");
    zwlr_layer_surface_v1_add_listener(veil->layer, &LayerShellListeners::layerListener, veil.get());
    zwlr_layer_surface_v1_set_anchor(
        veil->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                         ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Over the panels too, not beside them.
    zwlr_layer_surface_v1_set_exclusive_zone(veil->layer, -1);
    // In the overlay layer: the keyboard is this surface's alone.
    zwlr_layer_surface_v1_set_keyboard_interactivity(veil->layer, asideNow_ ? 0 : 1);
    // Committing with no buffer asks for the first configure; nothing is drawn until it comes.
    wl_surface_commit(veil->surface);
    const int id = veil->id;
    veils_.emplace(id, std::move(veil));
    flush();
    return id;
}

// Keyboard interactivity 0 gives the keyboard up; changing layer needs a layer surface new enough
// for set_layer, and an older one keeps its layer with only the keyboard changed.
void LayerShellVeils::standAside(bool aside) {
    asideNow_ = aside;
    for (auto& [id, veil] : veils_) {
        if (!veil->layer)
            continue;
        zwlr_layer_surface_v1_set_keyboard_interactivity(veil->layer, aside ? 0 : 1);
        if (zwlr_layer_surface_v1_get_version(veil->layer) >= ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION)
            zwlr_layer_surface_v1_set_layer(veil->layer, aside ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                                               : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
        // Each change takes effect at this commit.
        wl_surface_commit(veil->surface);
    }
    flush();
}

// The ack comes before the commit that draw makes, so the new size applies with the buffer drawn
// for it.
void LayerShellVeils::configure(Veil& veil, std::uint32_t serial, std::uint32_t width, std::uint32_t height) {
    zwlr_layer_surface_v1_ack_configure(veil.layer, serial);
    // A width or height of 0 leaves the size empty, and draw then does nothing.
    veil.size = QSize(static_cast<int>(width), static_cast<int>(height));
    draw(veil);
}

// Ignored for unknown ids and before the first configure.
void LayerShellVeils::redraw(int id) {
    auto it = veils_.find(id);
    if (it != veils_.end() && it->second->size.isValid() && !it->second->size.isEmpty())
        draw(*it->second);
}

void LayerShellVeils::draw(Veil& veil) {
    if (!veil.surface || veil.size.isEmpty())
        return;
    // The output's scale may have changed since open; each draw follows it.
    for (const auto& o : outputs_) {
        if (o->globalName == veil.outputName)
            veil.scale = std::max(1, o->described.scale);
    }
    // The buffer is in device pixels: a 1920×1080 veil at scale 2 asks for 3840×2160.
    Buffer* target = buffer(veil.size * veil.scale);
    if (!target)
        return;
    // Wraps the mapped memory without copying; premultiplied ARGB32 on a little-endian host has
    // the byte order of WL_SHM_FORMAT_ARGB8888.
    QImage image(static_cast<uchar*>(target->data), target->pixels.width(), target->pixels.height(),
                 target->pixels.width() * 4, QImage::Format_ARGB32_Premultiplied);
    // With the device pixel ratio set, the painter draws in logical coordinates.
    image.setDevicePixelRatio(veil.scale);
    image.fill(Qt::transparent);
    if (veil.painter)
        veil.painter(image);
    wl_surface_set_buffer_scale(veil.surface, veil.scale);
    wl_surface_attach(veil.surface, target->buffer, 0, 0);
    // Damage in surface coordinates, which are logical, covers the whole veil.
    wl_surface_damage(veil.surface, 0, 0, veil.size.width(), veil.size.height());
    wl_surface_commit(veil.surface);
    // Busy until the compositor releases it, so the next draw takes another buffer.
    target->busy = true;
    veil.shown = true;
    flush();
}

// Reuses a free buffer of the same size; otherwise drops the free buffers of other sizes and makes
// a new one in a memfd, or returns null if that fails.
LayerShellVeils::Buffer* LayerShellVeils::buffer(QSize pixels) {
    for (auto& b : buffers_) {
        if (!b->busy && b->pixels == pixels)
            return b.get();
    }
    // Buffers of another size are no use any more once free.
    buffers_.erase(std::remove_if(buffers_.begin(), buffers_.end(),
                                  [&](const auto& b) { return !b->busy && b->pixels != pixels; }),
                   buffers_.end());
    const int stride = pixels.width() * 4;
    // E.g. 3840×2160 gives a stride of 15,360 and 33,177,600 bytes.
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(pixels.height());
    const int fd = memfd_create("kivo-shield", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    auto b = std::make_unique<Buffer>();
    b->data = data;
    b->bytes = bytes;
    b->pixels = pixels;
    // The pool and the fd can go as soon as the buffer is made: the buffer and this client's
    // mapping keep the memory.
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<std::int32_t>(bytes));
    b->buffer =
        wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(b->buffer, &LayerShellListeners::bufferListener, b.get());
    buffers_.push_back(std::move(b));
    return buffers_.back().get();
}

// Unknown ids are ignored, so closing twice does nothing.
void LayerShellVeils::close(int id) {
    auto it = veils_.find(id);
    if (it == veils_.end())
        return;
    destroyVeil(*it->second);
    veils_.erase(it);
    flush();
}

void LayerShellVeils::destroyVeil(Veil& veil) {
    // The null test keeps a veil whose surface is already null from matching an empty focus and
    // signalling.
    if (keyboardFocus_ && keyboardFocus_ == veil.surface) {
        keyboardFocus_ = nullptr;
        emit keyboardFocusChanged();
    }
    if (pointerFocus_ == veil.surface)
        pointerFocus_ = nullptr;
    if (veil.layer)
        zwlr_layer_surface_v1_destroy(veil.layer);
    if (veil.surface)
        wl_surface_destroy(veil.surface);
    veil.layer = nullptr;
    veil.surface = nullptr;
}

// Replaces any earlier timeout; the compositor reports idle after `after` milliseconds without
// input on the seat.
void LayerShellVeils::watchIdle(std::chrono::milliseconds after) {
    if (!display_ || !idle_ || !seat_)
        return;
    if (idleTimeout_)
        org_kde_kwin_idle_timeout_release(idleTimeout_);
    idleAfter_ = after;
    idleSince_.reset();
    idleTimeout_ =
        org_kde_kwin_idle_get_idle_timeout(idle_, seat_, static_cast<std::uint32_t>(after.count()));
    org_kde_kwin_idle_timeout_add_listener(idleTimeout_, &LayerShellListeners::idleListener, this);
    flush();
}

// None without a timeout, 0 while not idle, otherwise the watched time plus what has passed since,
// e.g. 60 s watched and 5 s since the idle event give 65 s.
std::optional<std::chrono::milliseconds> LayerShellVeils::idleTime() const {
    if (!idleTimeout_)
        return std::nullopt;
    if (!idleSince_)
        return std::chrono::milliseconds(0);
    return idleAfter_ + std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - *idleSince_);
}

// True when there are no veils at all.
bool LayerShellVeils::allShown() const {
    return std::all_of(veils_.begin(), veils_.end(), [](const auto& v) { return v.second->shown; });
}

// Null for a null surface or one that is not a veil.
LayerShellVeils::Veil* LayerShellVeils::veilOf(wl_surface* surface) {
    if (!surface)
        return nullptr;
    for (auto& [id, veil] : veils_) {
        if (veil->surface == surface)
            return veil.get();
    }
    return nullptr;
}

// Shows the first image of the theme's left_ptr cursor, with its hotspot, on the pointer that
// entered.
void LayerShellVeils::setCursor(std::uint32_t serial) {
    if (!cursorTheme_ || !cursorSurface_ || !pointer_)
        return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (!cursor || cursor->image_count == 0)
        return;
    wl_cursor_image* image = cursor->images[0];
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(cursorSurface_, 0, 0, static_cast<std::int32_t>(image->width),
                      static_cast<std::int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, serial, cursorSurface_, static_cast<std::int32_t>(image->hotspot_x),
                          static_cast<std::int32_t>(image->hotspot_y));
    flush();
}

} // namespace kivo
