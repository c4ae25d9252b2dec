#pragma once

#include "browser-monitor/ports/ShellExtensionPort.h"
#include "platform/linux/wayland/ShellExtensionBus.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QDBusMessage;
class QDBusPendingCall;

namespace kivo {

// Kivo's extension in GNOME Shell, through the shell's extensions interface on the session bus. Every call
// goes out without waiting for the shell and has a deadline; a late answer to an earlier read is dropped.
// The shell's own news of a change of the extension's state (the user turning it on elsewhere, or the shell
// starting it a moment after enabling it) starts a read as well.
class LinuxShellExtension final : public QObject, public ShellExtensionPort {
    Q_OBJECT
public:
    static constexpr const char* kUuid = ShellExtensionBus::kUuid;
    static constexpr int kCallTimeoutMs = 2000;

    // `needed`: a GNOME Shell Wayland session; elsewhere the state is notNeeded and the shell is never asked.
    // `dataDirectories`: where the shell looks for extensions (each one's gnome-shell/extensions/).
    LinuxShellExtension(bool needed, QDBusConnection bus, QStringList dataDirectories,
                        QObject* parent = nullptr);
    ~LinuxShellExtension() override;
    // $XDG_DATA_HOME (or ~/.local/share), then each of $XDG_DATA_DIRS (or /usr/local/share:/usr/share).
    static QStringList standardDataDirectories();

    State state() const override { return state_; }
    bool allExtensionsOff() const override { return allOff_; }
    void refresh() override;
    void enable() override;
    ObserverToken addObserver(std::function<void()> observer) override;
    void removeObserver(ObserverToken token) override;

private slots:
    void extensionStateChanged(const QString& uuid, const QVariantMap& info);

private:
    struct Read;
    void watch(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done);
    void finish(const Read& read);
    bool isOnDisk() const;

    const bool needed_;
    QDBusConnection bus_;
    const QStringList dataDirectories_;
    State state_;
    bool allOff_ = false;
    // Counts the reads asked for, so that a late answer to an earlier one changes nothing.
    int generation_ = 0;
    std::map<int, std::function<void()>> observers_;
    int nextObserver_ = 1;
};

} // namespace kivo
