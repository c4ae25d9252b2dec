#include "platform/linux/LinuxShellExtension.h"

#include "core/Log.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace kivo {

namespace {

const QString kService = QStringLiteral("org.gnome.Shell");
const QString kPath = QStringLiteral("/org/gnome/Shell");
const QString kExtensions = QStringLiteral("org.gnome.Shell.Extensions");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kUserExtensionsEnabled = QStringLiteral("UserExtensionsEnabled");

QDBusMessage shellCall(const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments);
    return call;
}

// The shell's numbers for an extension's state.
enum ShellState {
    enabled = 1,
    disabled = 2,
    error = 3,
    outOfDate = 4,
    initialized = 6,
    disabling = 7,
    enabling = 8,
    uninstalled = 99
};

const char* describe(ShellExtensionPort::State state) {
    using State = ShellExtensionPort::State;
    switch (state) {
    case State::unknown:
        return "not known";
    case State::notNeeded:
        return "not needed";
    case State::needsLogOut:
        return "installed after the log-in";
    case State::notInstalled:
        return "not installed";
    case State::disabled:
        return "disabled";
    case State::enabled:
        return "enabled";
    case State::failed:
        return "failed";
    }
    return "";
}

} // namespace

struct LinuxShellExtension::Read {
    int left = 2;
    std::optional<QVariantMap> info; // none: the shell did not answer
    std::optional<bool> userExtensionsEnabled;
};

LinuxShellExtension::LinuxShellExtension(bool needed, QDBusConnection bus, QStringList dataDirectories,
                                         QObject* parent)
    : QObject(parent), needed_(needed), bus_(std::move(bus)), dataDirectories_(std::move(dataDirectories)),
      state_(needed ? State::unknown : State::notNeeded) {
    if (!needed_)
        return;
    bus_.connect(kService, kPath, kExtensions, QStringLiteral("ExtensionStateChanged"), this,
                 SLOT(extensionStateChanged(QString, QVariantMap)));
    refresh();
}

LinuxShellExtension::~LinuxShellExtension() = default;

QStringList LinuxShellExtension::standardDataDirectories() {
    QStringList directories{qEnvironmentVariable("XDG_DATA_HOME")};
    if (directories.front().isEmpty())
        directories.front() = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    directories << dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return directories;
}

bool LinuxShellExtension::isOnDisk() const {
    // The shell takes a folder named after the uuid with its metadata in it.
    for (const QString& directory : dataDirectories_) {
        if (QFileInfo(directory + QStringLiteral("/gnome-shell/extensions/") + QLatin1String(kUuid) +
                      QStringLiteral("/metadata.json"))
                .isFile())
            return true;
    }
    return false;
}

void LinuxShellExtension::watch(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

void LinuxShellExtension::refresh() {
    if (!needed_)
        return;
    const int generation = ++generation_;
    auto read = std::make_shared<Read>();
    auto answered = [this, read, generation] {
        if (--read->left == 0 && generation == generation_)
            finish(*read);
    };
    watch(bus_.asyncCall(
              shellCall(kExtensions, QStringLiteral("GetExtensionInfo"), {QString::fromLatin1(kUuid)}),
              kCallTimeoutMs),
          [read, answered](const QDBusMessage& reply) {
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                  read->info = qdbus_cast<QVariantMap>(reply.arguments().front());
              answered();
          });
    watch(bus_.asyncCall(shellCall(kProperties, QStringLiteral("Get"), {kExtensions, kUserExtensionsEnabled}),
                         kCallTimeoutMs),
          [read, answered](const QDBusMessage& reply) {
              if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                  read->userExtensionsEnabled =
                      qdbus_cast<QDBusVariant>(reply.arguments().front()).variant().toBool();
              answered();
          });
}

void LinuxShellExtension::finish(const Read& read) {
    State state = State::unknown;
    // A shell without the switch for every extension has none turned off.
    const bool allOff = read.info && !read.userExtensionsEnabled.value_or(true);
    if (read.info && read.info->isEmpty()) {
        // The running shell does not know it: one installed since the log-in is found at the next one.
        state = isOnDisk() ? State::needsLogOut : State::notInstalled;
    } else if (read.info) {
        switch (qRound(read.info->value(QStringLiteral("state")).toDouble())) {
        case ShellState::enabled:
        case ShellState::enabling:
            state = allOff ? State::disabled : State::enabled;
            break;
        case ShellState::disabled:
        case ShellState::initialized:
        case ShellState::disabling:
            state = State::disabled;
            break;
        case ShellState::error:
        case ShellState::outOfDate:
            state = State::failed;
            break;
        case ShellState::uninstalled:
            state = isOnDisk() ? State::needsLogOut : State::notInstalled;
            break;
        default:
            break;
        }
    }
    if (state != state_)
        qCInfo(lcLifecycle, "Shield: Kivo's GNOME Shell extension is %s", describe(state));
    state_ = state;
    allOff_ = allOff;
    for (auto observers = observers_; auto& [token, observer] : observers) {
        if (observers_.count(token) > 0)
            observer();
    }
}

void LinuxShellExtension::enable() {
    if (!needed_)
        return;
    if (allOff_) {
        // Kivo's runs only with the user's switch for every extension on; the step said it turns it on.
        bus_.send(shellCall(kProperties, QStringLiteral("Set"),
                            {kExtensions, kUserExtensionsEnabled, QVariant::fromValue(QDBusVariant(true))}));
    }
    // Sent after the switch, so the shell has it on by the time it enables Kivo's.
    watch(bus_.asyncCall(
              shellCall(kExtensions, QStringLiteral("EnableExtension"), {QString::fromLatin1(kUuid)}),
              kCallTimeoutMs),
          [this](const QDBusMessage& reply) {
              if (reply.type() != QDBusMessage::ReplyMessage || !reply.arguments().value(0).toBool())
                  qCWarning(lcLifecycle, "Shield: GNOME Shell did not enable Kivo's extension");
              refresh();
          });
}

void LinuxShellExtension::extensionStateChanged(const QString& uuid, const QVariantMap&) {
    if (uuid == QLatin1String(kUuid))
        refresh();
}

ShellExtensionPort::ObserverToken LinuxShellExtension::addObserver(std::function<void()> observer) {
    observers_.emplace(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void LinuxShellExtension::removeObserver(ObserverToken token) {
    observers_.erase(token);
}

} // namespace kivo
