/*
 * Polls on a timer, over an X connection of its own, whether another client holds the keyboard or
 * the pointer. It asks for both grabs on an unmapped input-only window and reads the refusal
 * status. start resets the state and arms the timer, and each poll updates whether a hold is seen.
 * Once the grabs stay free after a hold, or the grace passes with none seen, the callback is
 * taken, the watch stopped and the callback run. For a few seconds after a seen grab, another
 * client's viewable override-redirect window covering most of a given area also counts as a hold.
 */
#include "ui/shield/KeyboardWatch.h"

#include "core/Log.h"
#include "ui/shield/XcbReply.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

namespace kivo {

namespace {

// Together with kFreePolls, a release counts only after 5 × 100 = 500 ms of free polls in a row.
constexpr int kPollMs = 100;
// A locker that hands its grab from one window to another lets go for a moment: free means free for
// this many polls in a row.
constexpr int kFreePolls = 5;
// A locker's window counts as its hold only this long after its last grab, so that another program's
// full-screen window cannot keep the shield aside for ever.
constexpr qint64 kWindowHoldMs = 5000;

// The two statuses that mean another client owns the device; any other refusal, such as not
// viewable, counts as free.
bool heldStatus(std::uint8_t status) {
    return status == XCB_GRAB_STATUS_ALREADY_GRABBED || status == XCB_GRAB_STATUS_FROZEN;
}

} // namespace

KeyboardWatch::KeyboardWatch(QObject* parent) : QObject(parent) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &KeyboardWatch::poll);
}

// The probe window goes with the connection, since the X server frees a client's resources when it
// disconnects.
KeyboardWatch::~KeyboardWatch() {
    if (connection_)
        xcb_disconnect(connection_);
}

void KeyboardWatch::start(std::chrono::milliseconds grace, std::function<void()> onFree,
                          std::vector<QRect> areas) {
    grace_ = grace;
    areas_ = std::move(areas);
    onFree_ = std::move(onFree);
    // Resetting all of these lets a second start replace the first: the grace is measured from
    // now, and a hold seen by an earlier watch no longer decides.
    seenHeld_ = false;
    sinceGrab_.invalidate();
    freePolls_ = 0;
    since_.start();
    poll_.start();
}

void KeyboardWatch::stop() {
    poll_.stop();
    // With the callback dropped, a poll already under way finds nothing to run.
    onFree_ = nullptr;
}

bool KeyboardWatch::connectToServer() {
    if (connection_)
        return true;
    // Only under Qt's X11 platform; elsewhere heldByOther answers none and the grace alone
    // decides.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    int screen = 0;
    // A null display name means the DISPLAY environment variable, and screen receives its default
    // screen number.
    connection_ = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        qCWarning(lcLifecycle, "Shield cannot watch the keyboard: no X connection");
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // Walks the list of roots to the default screen's root.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    root_ = it.data->root;
    probe_ = xcb_generate_id(connection_);
    // A 1×1 input-only window at -1,-1 that is never mapped, so grabs asked for on it are refused,
    // yet the refusal tells whether someone else holds them.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe_, it.data->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return true;
}

std::optional<bool> KeyboardWatch::heldByOther() {
    if (!connectToServer())
        return std::nullopt;
    // Both requests go out before either reply is awaited, so one poll costs one round trip.
    const auto keyboardCookie =
        xcb_grab_keyboard(connection_, 0, probe_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto pointerCookie = xcb_grab_pointer(connection_, 0, probe_, 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    XcbReply<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(connection_, keyboardCookie, nullptr));
    XcbReply<xcb_grab_pointer_reply_t> pointer(xcb_grab_pointer_reply(connection_, pointerCookie, nullptr));
    // A missing reply means an error or a broken connection; dropping the connection makes the
    // next poll reconnect through connectToServer.
    if (!keyboard || !pointer) {
        qCWarning(lcLifecycle, "Shield lost its X connection for watching the keyboard");
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return std::nullopt;
    }
    // The probe is never mapped, so neither grab can be taken; were one taken, it goes at once.
    if (keyboard->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    if (pointer->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    // Pushes out any ungrab at once, since no reply is waited for that would send it.
    xcb_flush(connection_);
    return heldStatus(keyboard->status) || heldStatus(pointer->status);
}

// Looks for a top-level window of another client that is override-redirect, viewable, input-output
// and covers at least 90% of one of areas_.
bool KeyboardWatch::lockerWindowShown() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's connection is needed only for its resource id base and mask.
    if (areas_.empty() || !connection_ || !x11 || !x11->connection())
        return false;
    // Kivo's own windows (the veils under the locker) are told by the ids of Qt's connection.
    const xcb_setup_t* own = xcb_get_setup(x11->connection());
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    // All attribute and geometry requests are sent first and their replies read afterwards, rather
    // than one round trip per child.
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> cookies;
    for (int i = 0; i < count; ++i) {
        // An id whose bits outside the mask equal Qt's base was made by Qt's connection, so this
        // program's own windows are skipped.
        if ((children[i] & ~own->resource_id_mask) != own->resource_id_base)
            cookies.emplace_back(xcb_get_window_attributes(connection_, children[i]),
                                 xcb_get_geometry(connection_, children[i]));
    }
    bool shown = false;
    for (const auto& [attributesCookie, geometryCookie] : cookies) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
        XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
        // Once a window is found, the remaining replies are still read, so every cookie is
        // consumed.
        if (shown || !attributes || !geometry || !attributes->override_redirect ||
            attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
            continue;
        const QRect place(geometry->x, geometry->y, geometry->width, geometry->height);
        for (const QRect& area : areas_) {
            const QRect over = place & area;
            // For a 1920×1080 area, a window covering 1920×972 gives 1920·972·10 = 18,662,400 ≥
            // 1920·1080·9 = 18,662,400, just enough; the qint64 products keep large screens from
            // overflowing int.
            shown = shown ||
                    qint64(over.width()) * over.height() * 10 >= qint64(area.width()) * area.height() * 9;
        }
    }
    return shown;
}

void KeyboardWatch::poll() {
    // Without an X server nothing can be told: the grace decides.
    const bool grabbed = heldByOther().value_or(false);
    // Each seen grab restarts the clock for the window hold.
    if (grabbed)
        sinceGrab_.start();
    // A locker's window counts only within kWindowHoldMs of the last seen grab, and only when
    // areas were given.
    const bool held =
        grabbed || (sinceGrab_.isValid() && sinceGrab_.elapsed() < kWindowHoldMs && lockerWindowShown());
    if (held) {
        seenHeld_ = true;
        freePolls_ = 0;
        return;
    }
    ++freePolls_;
    // After a hold was seen, free takes kFreePolls free polls in a row; before any hold, free
    // means the grace has run out, e.g. a 3000 ms grace frees on the first free poll after 3 s.
    const bool free = seenHeld_ ? freePolls_ >= kFreePolls : since_.elapsed() >= grace_.count();
    if (!free)
        return;
    // The callback is moved out before stop clears it, so a callback that calls start again is not
    // wiped by this stop.
    auto onFree = std::move(onFree_);
    stop();
    if (onFree)
        onFree();
}

} // namespace kivo
