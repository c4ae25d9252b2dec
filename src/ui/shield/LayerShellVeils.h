#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;
struct wl_output;
struct wl_buffer;
struct wl_cursor_theme;
struct zwlr_layer_shell_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
struct zwlr_layer_surface_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
class QSocketNotifier;

namespace kivo {

// Kivo's own connection to a Wayland compositor with the layer shell (wlroots, KWin): full-screen
// surfaces in the overlay layer, above every window and panel, one per output, that take the keyboard
// exclusively. Kivo's Qt runs on Xwayland, whose windows cannot be put there, so the veils are drawn here
// into shared-memory buffers by a painter the caller gives, and their keys and clicks come back as
// signals. Every wait on the compositor is bounded; a compositor that goes away ends the connection.
class LayerShellVeils : public QObject {
    Q_OBJECT
public:
    struct Output {
        std::string name;
        QRect frame; // logical: the compositor's position, the mode's size divided by the scale
        int scale = 1;
    };
    // Draws a veil: the image has the output's device pixels and its device pixel ratio set.
    using Painter = std::function<void(QImage&)>;

    // The session's compositor, when it offers the layer shell and answers in time.
    static std::unique_ptr<LayerShellVeils> connect(std::chrono::milliseconds deadline);
    ~LayerShellVeils() override;

    bool isConnected() const { return display_ != nullptr; }
    // Outputs whose description is complete, in the order the compositor announced them.
    std::vector<Output> outputs() const;

    // A veil over the named output; its id, or 0 when there is no such output.
    int open(const std::string& outputName, Painter painter);
    // Draws the veil again with its painter.
    void redraw(int id);
    void close(int id);
    // Aside, the veils (new ones included) stop asking for the keyboard and go down into the top layer, under
    // the overlay layer where a locker's surfaces are: in the overlay layer the oldest surface can be the
    // one drawn on top and given the keyboard (sway 1.7).
    void standAside(bool aside);
    bool hasPointer() const { return pointer_ != nullptr; }
    // True while the pointer is over one of the veils.
    bool holdsPointer() const { return pointerFocus_ != nullptr; }
    // True while one of the veils has the keyboard focus.
    bool holdsKeyboard() const { return keyboardFocus_ != nullptr; }
    // Follows the user's idle time from now on, told by the compositor once `after` has passed without
    // input (and at the next input); none where the compositor does not tell it.
    void watchIdle(std::chrono::milliseconds after);
    std::optional<std::chrono::milliseconds> idleTime() const;
    // True once every open veil has shown its first picture.
    bool allShown() const;

signals:
    void outputsChanged();
    void escapePressed();
    // A primary button released at `position` (logical, in the veil) on veil `id`.
    void clicked(int id, QPointF position);
    void keyboardFocusChanged();
    void pointerFocusChanged();
    void connectionLost();

private:
    struct OutputState;
    struct Veil;
    struct Buffer;
    friend struct LayerShellListeners;

    LayerShellVeils() = default;
    bool roundtrip(std::chrono::steady_clock::time_point deadline);
    void dispatch();
    void flush();
    void lose();
    void configure(Veil& veil, std::uint32_t serial, std::uint32_t width, std::uint32_t height);
    void draw(Veil& veil);
    Buffer* buffer(QSize pixels);
    Veil* veilOf(wl_surface* surface);
    void setCursor(std::uint32_t serial);
    void addOutput(std::uint32_t name, std::uint32_t version);
    void destroyVeil(Veil& veil);
    void outputsChangedLater();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    org_kde_kwin_idle* idle_ = nullptr;
    org_kde_kwin_idle_timeout* idleTimeout_ = nullptr;
    std::chrono::milliseconds idleAfter_{0};
    std::optional<std::chrono::steady_clock::time_point> idleSince_;
    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<std::unique_ptr<OutputState>> outputs_;
    std::map<int, std::unique_ptr<Veil>> veils_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    int nextId_ = 1;
    bool asideNow_ = false;
    wl_surface* keyboardFocus_ = nullptr;
    wl_surface* pointerFocus_ = nullptr;
    QPointF pointerPosition_;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* xkbState_ = nullptr;
};

} // namespace kivo
