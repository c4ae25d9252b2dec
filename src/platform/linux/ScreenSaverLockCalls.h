#pragma once

#include "app/shield/SessionLockSource.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

namespace kivo {

// A program asking the desktop's screen saver to lock over the session bus (a panel's Lock entry, xflock4,
// a phone companion, a script): the Lock calls of org.freedesktop.ScreenSaver and of GNOME's, MATE's,
// Cinnamon's and XFCE's screen savers, reported as `lockAsked`. Only those calls are read: a connection of
// its own becomes the bus's monitor for exactly them (or, on a bus without monitors, eavesdrops on exactly
// them), on a thread of its own so that a slow bus never holds the interface.
class ScreenSaverLockCalls final : public QObject, public SessionLockSource {
    Q_OBJECT
public:
    // `address`: the session bus's; empty for $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
    explicit ScreenSaverLockCalls(QString address = {}, QObject* parent = nullptr);
    ~ScreenSaverLockCalls() override;
    ScreenSaverLockCalls(const ScreenSaverLockCalls&) = delete;
    ScreenSaverLockCalls& operator=(const ScreenSaverLockCalls&) = delete;

    void setSessionLockHandler(std::function<void(Change)> handler) override;
    // True once the calls are followed (for tests).
    bool isFollowing() const { return following_; }

signals:
    void followingChanged();

private slots:
    void lockAsked();

private:
    void run(QString address);

    std::function<void(Change)> handler_;
    std::atomic<bool> stop_{false};
    bool following_ = false;
    std::thread thread_;
};

} // namespace kivo
