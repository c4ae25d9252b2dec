#pragma once

#include <QDBusPendingCall>
#include <QString>

#include <chrono>
#include <cstdint>
#include <vector>

namespace kivo {

// Keys through mutter's remote desktop interface on the session bus (GNOME), which any program of the
// session may open without a dialog: a session is made and started for the keys of one redirect and
// stopped after them, since GNOME shows its remote-desktop indicator while one is open. Keys go as evdev
// codes through the user's layout, modifier keys and all: mutter's keysyms pick their level from a keyboard
// state its input thread has not caught up with, and put Shift on the wrong key of a quick sequence. Every
// call has a deadline. Not thread-safe: one owner at a time.
class MutterRemoteDesktop {
public:
    static constexpr std::chrono::milliseconds kCallDeadline{500};

    // Whether mutter's remote desktop is on the session bus.
    static bool available();

    // `deadline`: how long each call may take (a keyboard standing in for the user's may wait longer).
    explicit MutterRemoteDesktop(std::chrono::milliseconds deadline = kCallDeadline) : deadline_(deadline) {}
    ~MutterRemoteDesktop();
    MutterRemoteDesktop(const MutterRemoteDesktop&) = delete;
    MutterRemoteDesktop& operator=(const MutterRemoteDesktop&) = delete;

    // Opens a session when none is open; false when mutter did not make and start one in time.
    bool open();
    bool isOpen() const { return !session_.isEmpty(); }
    // Presses or releases a key (its evdev code); false (and the session closed) when mutter did not take
    // it in time.
    bool key(std::uint32_t code, bool pressed);
    // The same without waiting for mutter's answer: mutter takes the keys in the order they were sent, and
    // `drain` waits for every answer still due. False when no session is open.
    bool send(std::uint32_t code, bool pressed);
    // Waits for the answers to the keys sent; false (and the session closed, which lets go of every key it
    // pressed) when mutter refused one or did not answer in time.
    bool drain();
    // Stops the session, and with it the indicator.
    void close();

private:
    bool call(const QString& method, const QVariantList& arguments);

    int deadline() const { return static_cast<int>(deadline_.count()); }

    std::chrono::milliseconds deadline_;
    QString session_; // the open session's object; empty: none
    std::vector<QDBusPendingCall> pending_;
};

} // namespace kivo
