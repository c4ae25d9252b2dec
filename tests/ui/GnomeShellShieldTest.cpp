/*
 * Tests that the shield's veils go to a fake GNOME Shell extension, reached over a private D-Bus
 * bus, while it is registered and answering, and to a simulated fallback window system otherwise.
 * FakeExtension registers a virtual object and the extension's service name on a connection of its
 * own. It answers GetAll with its monitor list, records the member of every other call and answers
 * it with success or an error, and can emit the extension's signals. The GnomeShellShield fixture
 * joins bus, clock, rule store, fallback and the GNOME window system under an overlay controller.
 * present() starts a wait-to-unlock shield, and onExtension and onFallback poll for up to five
 * seconds to see where the veils went.
 */
#include "app/rules/BlockRuleStore.h"
#include "app/shield/ShieldOverlayController.h"
#include "core/ManualClock.h"
#include "platform/linux/wayland/ShellExtensionBus.h"
#include "platform/simulated/SimulatedShieldWindowSystem.h"
#include "settings/MemoryDefaultsStore.h"
#include "support/PrivateSystemBus.h"
#include "support/TestSupport.h"
#include "ui/shield/GnomeShellShieldWindowSystem.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

// One monitor as the extension's Monitors property carries it: name, position, size and scale.
struct FakeMonitor {
    QString name;
    int x = 0, y = 0, width = 0, height = 0;
    double scale = 1;
};
// Declared as a metatype so QVariant::fromValue can hold FakeMonitor, and lists of it, inside the
// GetAll reply.
Q_DECLARE_METATYPE(FakeMonitor)
QDBusArgument& operator<<(QDBusArgument& a, const FakeMonitor& m) {
    a.beginStructure();
    // This field order is the struct's layout on the wire, and operator>> below must read it back
    // in the same order.
    a << m.name << m.x << m.y << m.width << m.height << m.scale;
    a.endStructure();
    return a;
}
const QDBusArgument& operator>>(const QDBusArgument& a, FakeMonitor& m) {
    a.beginStructure();
    a >> m.name >> m.x >> m.y >> m.width >> m.height >> m.scale;
    a.endStructure();
    return a;
}

namespace kivo {
namespace {

using namespace ShellExtensionBus;

// The shell extension as Kivo sees it on the bus: its monitors, the calls it got, and its signals.
class FakeExtension : public QDBusVirtualObject {
public:
    // A named connection of its own makes the extension a separate peer from Kivo's "kivo"
    // connection; the metatypes are registered before any GetAll reply has to carry monitors.
    explicit FakeExtension(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, QStringLiteral("fake-extension"))) {
        qDBusRegisterMetaType<FakeMonitor>();
        qDBusRegisterMetaType<QList<FakeMonitor>>();
    }
    // Disconnects by the same name the constructor connected with.
    ~FakeExtension() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-extension")); }
    // The object is registered before the name, so once the service appears on the bus, calls to
    // kPath already reach handleMessage; false if either registration fails.
    bool enable() {
        return bus_.registerVirtualObject(QString::fromLatin1(kPath), this) &&
               bus_.registerService(QString::fromLatin1(kService));
    }
    // Dropping the service name is what makes the extension leave the bus; the object goes too, so
    // a later enable() can register it again.
    void disable() {
        bus_.unregisterService(QString::fromLatin1(kService));
        bus_.unregisterObject(QString::fromLatin1(kPath));
    }
    // A signal with no arguments from the extension's path and interface, as the shell sends on a
    // key or button press.
    void emitSignal(const char* name) {
        bus_.send(QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                             QLatin1String(name)));
    }
    QString introspect(const QString&) const override { return {}; }
    // Every message sent to the path arrives here, whatever its interface.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // GetAll is answered with the monitors and HoldsKeyboard false, and is not recorded, so
        // calls holds only the window-system requests such as Show, Hide and SetCountdown.
        if (message.member() == QLatin1String("GetAll")) {
            QVariantMap properties{{QStringLiteral("Monitors"), QVariant::fromValue(monitors)},
                                   {QStringLiteral("HoldsKeyboard"), false}};
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        // Recorded even when failing, so a test can tell a Show that was refused from one that was
        // never sent.
        calls << message.member();
        // With failing set, each recorded call gets a Failed error; the first test expects a
        // refused Show to leave the veils on the fallback.
        connection.send(failing ? message.createErrorReply(QDBusError::Failed, QStringLiteral("broken"))
                                : message.createReply());
        return true;
    }

    // Two monitors side by side, the second starting at x 1280 where the first ends; the first
    // test expects gnome.screens() to report both.
    QList<FakeMonitor> monitors{{QStringLiteral("Meta-0"), 0, 0, 1280, 800, 1},
                                {QStringLiteral("Meta-1"), 1280, 0, 1024, 768, 1}};
    QStringList calls;
    // Read on each call, so setting it before enable() changes the answer to the next Show.
    bool failing = false;

private:
    QDBusConnection bus_;
};

struct GnomeShellShield : ::testing::Test {
    // Members are built in declaration order, so the private bus exists before both connections to
    // it, and kivoBus and fallback exist before gnome, which takes them; destruction runs the
    // other way.
    test::PrivateSystemBus bus;
    // Kivo's side of the bus, under its own connection name, which the destructor disconnects.
    QDBusConnection kivoBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("kivo"));
    FakeExtension extension{bus.address()};
    ManualClock clock;
    MemoryDefaultsStore defaults;
    BlockRuleStore store{defaults, "Blocklist", clock};
    SimulatedShieldWindowSystem fallback;
    GnomeShellShieldWindowSystem gnome{kivoBus, fallback, nullptr};
    ShieldOverlayController controller{gnome, clock, clock};

    // One 1280 by 800 screen at the origin gives the fallback somewhere to put a veil.
    GnomeShellShield() { fallback.setScreens({{"xwayland", QRect(0, 0, 1280, 800)}}); }
    ~GnomeShellShield() override { QDBusConnection::disconnectFromBus(QStringLiteral("kivo")); }

    // A group that is always scheduled and needs a 60-second wait to unlock; the callback handed
    // to present does nothing.
    void present() {
        auto group = BlockRuleGroup{Uuid::random(),
                                    "Work",
                                    true,
                                    {},
                                    false,
                                    BlockSchedule::always(),
                                    UnlockPolicy::waitToUnlock(60),
                                    std::nullopt,
                                    std::nullopt};
        controller.present(group, store, [](BlockRuleStore&) {});
    }
    // Both conditions must hold: a Show reached the extension and no veil is left on the fallback.
    bool onExtension() {
        return test::waitUntil(
            [&] { return extension.calls.contains(QStringLiteral("Show")) && fallback.veils().empty(); },
            std::chrono::seconds(5));
    }
    bool onFallback() {
        return test::waitUntil([&] { return !fallback.veils().empty(); }, std::chrono::seconds(5));
    }
};

// The veils are the extension's while it is on the bus and works, the fallback's otherwise, and move over
// mid-count when that changes.
TEST_F(GnomeShellShield, VeilsGoWhereTheExtensionIsAndMoveWhenItComesGoesOrFails) {
    // Nothing is registered under the extension's name yet.
    present();
    ASSERT_TRUE(onFallback()) << "no extension: the fallback's veils";

    ASSERT_TRUE(extension.enable());
    ASSERT_TRUE(onExtension()) << "the extension came: its veils, the fallback's gone";
    EXPECT_EQ(gnome.screens().size(), 2u);
    EXPECT_TRUE(controller.isShown());

    // EscapePressed from the shell closes the shield, and closing it must then send Hide back to
    // the extension.
    extension.emitSignal("EscapePressed");
    ASSERT_TRUE(test::waitUntil([&] { return !controller.isShown(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(test::waitUntil([&] { return extension.calls.contains(QStringLiteral("Hide")); },
                                std::chrono::seconds(5)));

    // Cleared so that onExtension waits for a new Show, not the one from the first presentation.
    extension.calls.clear();
    present();
    ASSERT_TRUE(onExtension());
    // Leaves while the countdown runs: the shield stays shown and the veils move to the fallback.
    extension.disable();
    ASSERT_TRUE(onFallback()) << "the extension left mid-count";
    EXPECT_TRUE(controller.isShown());

    controller.dismiss(false);
    extension.calls.clear();
    // Set before enable(), so the extension is seen as ready but refuses Show.
    extension.failing = true;
    ASSERT_TRUE(extension.enable());
    // Waiting until Kivo sees the extension means the fallback's veils below come from the refused
    // Show, not from an extension not yet noticed.
    ASSERT_TRUE(test::waitUntil([&] { return gnome.extensionReady(); }, std::chrono::seconds(5)));
    present();
    EXPECT_TRUE(onFallback()) << "the extension failed its Show";
    EXPECT_TRUE(extension.calls.contains(QStringLiteral("Show")));
}

// "Keep Blocking" pressed in the shell ends the wait with nothing unlocked; the countdown is told every
// second it runs.
TEST_F(GnomeShellShield, CancelEndsTheWaitAndTheCountdownIsToldEachSecond) {
    ASSERT_TRUE(extension.enable());
    ASSERT_TRUE(test::waitUntil([&] { return gnome.extensionReady(); }, std::chrono::seconds(5)));
    present();
    ASSERT_TRUE(onExtension());
    // The number of SetCountdown calls so far, read again on each check.
    const auto told = [&] { return extension.calls.count(QStringLiteral("SetCountdown")); };
    const auto before = told();
    // One second on the manual clock must bring at least one more SetCountdown.
    clock.advance(std::chrono::seconds(1));
    EXPECT_TRUE(test::waitUntil([&] { return told() > before; }, std::chrono::seconds(5)));
    extension.emitSignal("CancelClicked");
    EXPECT_TRUE(test::waitUntil([&] { return !controller.isShown(); }, std::chrono::seconds(5)));
}

} // namespace
} // namespace kivo
