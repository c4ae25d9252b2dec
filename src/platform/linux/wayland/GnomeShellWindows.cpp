#include "platform/linux/wayland/GnomeShellWindows.h"

#include "core/Log.h"
#include "platform/linux/wayland/ShellExtensionBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace kivo {

namespace {
constexpr int kCallTimeoutMs = 3000;
using namespace ShellExtensionBus;
} // namespace

GnomeShellWindows::GnomeShellWindows(std::unique_ptr<WindowList> browsers, QDBusConnection bus)
    : browsers_(std::move(browsers)), bus_(std::move(bus)) {
    browsers_->setChangeHandler([this] { changed(); });
    auto* watcher = new QDBusServiceWatcher(QString::fromLatin1(kService), bus_,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (!owner.isEmpty()) {
                    read();
                } else if (focusedProcess_) {
                    focusedProcess_.reset();
                    changed();
                }
            });
    bus_.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                 QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                 SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    read();
}

GnomeShellWindows::~GnomeShellWindows() {
    browsers_->setChangeHandler(nullptr);
}

std::vector<WindowList::Toplevel> GnomeShellWindows::toplevels() const {
    auto list = browsers_->toplevels();
    if (!focusedProcess_) {
        return list;
    }
    for (auto& toplevel : list) {
        toplevel.activated = toplevel.processId == *focusedProcess_;
        if (toplevel.activated) {
            toplevel.title = focusedTitle_;
        }
    }
    return list;
}

void GnomeShellWindows::read() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kInterface) << QStringLiteral("FocusedWindow");
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(get, kCallTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (!reply.isError()) {
            take(reply.value().variant());
        }
    });
}

void GnomeShellWindows::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                            const QStringList&) {
    if (interface == QLatin1String(kInterface) && changed.contains(QStringLiteral("FocusedWindow"))) {
        take(changed.value(QStringLiteral("FocusedWindow")));
    }
}

void GnomeShellWindows::take(const QVariant& focusedWindow) {
    const QDBusArgument argument = focusedWindow.value<QDBusArgument>();
    uint pid = 0;
    QString appId, title;
    argument.beginStructure();
    argument >> pid >> appId >> title;
    argument.endStructure();
    if (!focusedProcess_) {
        qCInfo(lcAutomation, "The front window is told by Kivo's GNOME Shell extension");
    }
    const bool same = focusedProcess_ == static_cast<int>(pid) && focusedTitle_ == title.toStdString();
    focusedProcess_ = static_cast<int>(pid);
    focusedTitle_ = title.toStdString();
    if (!same) {
        changed();
    }
}

} // namespace kivo
