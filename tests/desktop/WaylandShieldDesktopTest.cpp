#include "app/rules/BlockRuleStore.h"
#include "app/shell/AppDelegate.h"
#include "app/shield/ShieldOverlayController.h"
#include "desktop/DesktopSupport.h"
#include "platform/linux/wayland/CompositorWindows.h"
#include "platform/linux/wayland/KwinActivationHold.h"
#include "ui/ShellRig.h"
#include "ui/shield/GnomeShellShieldWindowSystem.h"
#include "ui/shield/LayerShellShieldWindowSystem.h"
#include "ui/shield/ShieldVeil.h"
#include "wayland/HeadlessCompositor.h"
#include "wayland/fake-input-client-protocol.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <iostream>

// ShieldOnSway runs inside tests/desktop/with-sway: a headless sway with two outputs, a white bar along the
// top of each and a white background; ShieldOnKwin inside tests/desktop/with-kwin. A native Wayland window
// with a text field (tests/desktop/key-field) stands in for the browser the user would bring forward; it
// records every key it gets.

namespace kivo {
namespace {

using namespace std::chrono_literals;

struct ManualLock : SessionLockSource {
    std::function<void(Change)> handler;
    void setSessionLockHandler(std::function<void(Change)> h) override { handler = std::move(h); }
};

QString tool(const QString& program, const QStringList& arguments) {
    return test::runOnDesktop(program, arguments).value_or(QString());
}

// The outputs in use (a disabled one is still listed).
QJsonArray swayOutputs() {
    QJsonArray active;
    for (const auto& o :
         QJsonDocument::fromJson(tool(QStringLiteral("swaymsg"), {"-r", "-t", "get_outputs"}).toUtf8())
             .array()) {
        if (o.toObject()[QStringLiteral("active")].toBool())
            active.append(o);
    }
    return active;
}

// Points of the outputs' `frames` where the screenshot is not darkened by a veil; the white ring and button
// of the countdown (`countdown`, in an output's coordinates) left out.
QStringList brightPoints(const QImage& shot, const std::vector<QRect>& frames, const QRect& countdown) {
    if (shot.isNull())
        return {QStringLiteral("no screenshot")};
    QStringList bright;
    for (const QRect& frame : frames) {
        for (int y = frame.top() + 2; y < frame.bottom(); y += 37) {
            for (int x = frame.left() + 2; x < frame.right(); x += 41) {
                if (countdown.contains(QPoint(x, y) - frame.topLeft()))
                    continue;
                // White under the veil's 85 % black reads about 38.
                if (qGray(shot.pixel(x, y)) > 64)
                    bright << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
    }
    return bright;
}

// Every output of sway, the bar's strip included.
QStringList uncovered(const QTemporaryDir& dir, const QRect& countdown) {
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    QFile::remove(file);
    tool(QStringLiteral("grim"), {"-s", "1", file});
    std::vector<QRect> frames;
    for (const auto& o : swayOutputs()) {
        const QJsonObject rect = o.toObject()[QStringLiteral("rect")].toObject();
        frames.emplace_back(rect[QStringLiteral("x")].toInt(), rect[QStringLiteral("y")].toInt(),
                            rect[QStringLiteral("width")].toInt(), rect[QStringLiteral("height")].toInt());
    }
    return brightPoints(QImage(file), frames, countdown);
}

// Whether the locker's red covers the middle of every output.
bool lockerShown(const QTemporaryDir& dir) {
    const QString file = dir.filePath(QStringLiteral("lock.png"));
    QFile::remove(file);
    tool(QStringLiteral("grim"), {"-s", "1", file});
    const QImage shot(file);
    const QJsonArray outputs = swayOutputs();
    return !shot.isNull() && std::all_of(outputs.begin(), outputs.end(), [&](const QJsonValue& o) {
        const QJsonObject r = o.toObject()[QStringLiteral("rect")].toObject();
        const QColor c =
            shot.pixelColor(r[QStringLiteral("x")].toInt() + r[QStringLiteral("width")].toInt() / 4,
                            r[QStringLiteral("y")].toInt() + r[QStringLiteral("height")].toInt() / 4);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    });
}

// What the shield's tests do alike on every compositor with the layer shell: Kivo's shell with the veils in
// the overlay layer, and the field standing in for the browser, brought forward by each way the
// compositor offers while the countdown runs.
// Whether the desktop's own locker says the screen is locked; nothing while it does not answer.
std::optional<bool> screenSaverActive(const QString& service, const QString& path, const QString& interface) {
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetActive")), QDBus::Block,
        5000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).toBool();
}

class ShieldOnLayerShell : public ::testing::Test {
protected:
    void TearDown() override {
        rig.reset();
        for (QProcess* p : {&field, &secondField}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
    // Once the compositor's keyboard is there: the shell, and the field with the focus.
    void startShell(DesktopShell::ShieldLayer layer = DesktopShell::ShieldLayer::waylandOverlay) {
        rig = std::make_unique<test::ShellRig>(nlohmann::json{{"kivo.onboardingCompletedVersion", 1}}, layer);
        shield = rig->shell->overlayShield();
        ASSERT_TRUE(shield || layer != DesktopShell::ShieldLayer::waylandOverlay)
            << "the compositor's layer shell was not found";
        rig->shell->delegate().overlayController().followSessionLock(lock);
        ASSERT_NO_FATAL_FAILURE(shellStarted());
        openField(field);
    }
    virtual void shellStarted() {}
    // The veils are all shown and hold the keyboard.
    virtual bool holdsKeyboard() {
        return shield->connection().holdsKeyboard() && shield->connection().allShown();
    }

    // The window whose title is `title` gets the keyboard: the compositor's focus command or activation.
    virtual void focus(const QString& title) = 0;
    virtual QString focusedTitle() = 0;
    // Presses and releases the key with this evdev code, and waits until the compositor has had it.
    virtual void sendKey(int key) = 0;
    // Where the outputs are not covered by a veil: empty when every output is.
    virtual QStringList uncovered() = 0;

    void openField(QProcess& process, const QString& title = QStringLiteral("kivo-key-field")) {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(KIVO_TEST_KEY_FIELD), dir.filePath(QStringLiteral("keys")), title});
        ASSERT_TRUE(process.waitForStarted(5000));
        if (&process == &field) {
            ASSERT_TRUE(test::waitOnDesktop([&] { return focusedTitle() == title; }))
                << "the field's window did not get the focus";
        }
    }
    QStringList keysRecorded() const {
        QFile file(dir.filePath(QStringLiteral("keys")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Keys by their evdev codes.
    static constexpr int kEscape = 1, kTab = 15, kQ = 16, kLeftAlt = 56, kZ = 44, kX = 45;
    void type(std::initializer_list<int> keys) {
        for (int key : keys)
            sendKey(key);
    }

    ShieldOverlayController& controller() { return rig->shell->delegate().overlayController(); }
    bool present(std::int64_t seconds) {
        auto& d = rig->shell->delegate();
        auto group = d.store().groups().front();
        group.unlockPolicy = UnlockPolicy::waitToUnlock(seconds);
        d.store().replaceGroup(group.id, group);
        controller().present(group, d.store(), [this](BlockRuleStore&) { unlocked = true; });
        return test::waitOnDesktop([&] { return holdsKeyboard() && uncovered().isEmpty(); });
    }
    // Every key typed while the shield was up stayed with it: the field's first key is the one typed after.
    void expectFieldGotOnlyX() {
        const QString key = QStringLiteral("x");
        focus(QStringLiteral("kivo-key-field"));
        EXPECT_TRUE(test::waitOnDesktop([&] { return focusedTitle() == QLatin1String("kivo-key-field"); }));
        type({kX});
        EXPECT_TRUE(test::waitOnDesktop([&] { return keysRecorded().contains(key); }))
            << "focused: " << focusedTitle().toStdString();
        EXPECT_EQ(keysRecorded(), QStringList{key}) << "keys typed at the shield reached the field";
    }
    // Where the primary veil draws the countdown, in its output's coordinates.
    virtual QRect countdownArea() const {
        for (ShieldVeil* veil : shield->veils()) {
            if (veil->isPrimary())
                return veil->childrenRect().adjusted(-8, -8, 8, 8);
        }
        return {};
    }
    // Each way brings the field forward (or opens a window) while the countdown runs; the keys typed after
    // it stay with the shield, and Escape ends it with the group still on.
    void expectEachWayHeldThenEscape(const std::vector<std::pair<const char*, std::function<void()>>>& ways) {
        for (const auto& [way, bringForward] : ways) {
            bringForward();
            type({kZ, kQ});
            // What the compositor told the veils before it had the keys.
            QCoreApplication::processEvents();
            EXPECT_TRUE(holdsKeyboard()) << way;
            EXPECT_TRUE(uncovered().isEmpty()) << way;
        }
        type({kEscape});
        ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
        EXPECT_FALSE(unlocked);
        secondField.kill();
        secondField.waitForFinished(5000);
        expectFieldGotOnlyX();
    }

    // The countdown has run a second when the session locks: where it stood.
    std::optional<ShieldCountdownState> lockWhileCounting() {
        EXPECT_TRUE(present(120));
        rig->clock.advance(1s);
        lock.handler(SessionLockSource::Change::locked);
        return controller().countdownState();
    }
    // Once the locker is gone: the veils cover every output and hold the keyboard again, the countdown goes
    // on from where it stood, and Escape ends it with the group still on.
    void expectWholeAgainThenEscape(const std::optional<ShieldCountdownState>& standing) {
        ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isYieldingToLock(); }));
        EXPECT_TRUE(test::waitOnDesktop([&] { return holdsKeyboard() && uncovered().isEmpty(); }));
        rig->clock.advance(1s);
        ASSERT_TRUE(controller().countdownState() && standing);
        EXPECT_LT(controller().countdownState()->remainingSeconds, standing->remainingSeconds);
        type({kEscape});
        ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
        EXPECT_FALSE(unlocked);
        expectFieldGotOnlyX();
    }

    QTemporaryDir dir;
    QProcess field, secondField;
    ManualLock lock;
    std::unique_ptr<test::ShellRig> rig;
    LayerShellShieldWindowSystem* shield = nullptr;
    bool unlocked = false;
};

class ShieldOnSway : public ShieldOnLayerShell {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
            GTEST_SKIP() << "not in a sway session (run through tests/desktop/with-sway)";
        ASSERT_TRUE(dir.isValid());
        // A keyboard and a mouse plugged in for the whole test: headless sway has none of its own.
        input.start(QStringLiteral(KIVO_TEST_WL_INPUT), QStringList{});
        ASSERT_TRUE(input.waitForStarted(5000));
        ASSERT_TRUE(test::waitOnDesktop([&] { return input.canReadLine(); }) && input.readLine() == "ready\n")
            << input.readAllStandardError().toStdString();
        ASSERT_NO_FATAL_FAILURE(startShell());
    }
    void TearDown() override {
        ShieldOnLayerShell::TearDown();
        for (QProcess* p : {&input, &locker}) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

    void focus(const QString& title) override {
        tool(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"%1\"] focus").arg(title)});
    }
    QString focusedTitle() override {
        const QString tree = tool(QStringLiteral("swaymsg"), {"-t", "get_tree"});
        // The focused node's name, found in the tree's text: the first "focused": true with a name.
        std::function<QString(const QJsonObject&)> find = [&](const QJsonObject& node) -> QString {
            if (node[QStringLiteral("focused")].toBool())
                return node[QStringLiteral("name")].toString();
            for (const char* key : {"nodes", "floating_nodes"}) {
                for (const auto& child : node[QLatin1String(key)].toArray()) {
                    const QString name = find(child.toObject());
                    if (!name.isEmpty())
                        return name;
                }
            }
            return {};
        };
        return find(QJsonDocument::fromJson(tree.toUtf8()).object());
    }
    // Sends one command to the keyboard and mouse and waits until the compositor has had it.
    void send(const QString& command) {
        input.write((command + '\n').toUtf8());
        EXPECT_TRUE(test::waitOnDesktop([&] { return input.canReadLine(); }) && input.readLine() == "ok\n")
            << command.toStdString();
    }
    void sendKey(int key) override { send(QStringLiteral("key %1").arg(key)); }
    // "move" or "click" at a point of the output layout.
    void pointer(const QString& command, QPoint at) {
        int width = 0, height = 0;
        for (const auto& o : swayOutputs()) {
            const QJsonObject r = o.toObject()[QStringLiteral("rect")].toObject();
            width = std::max(width, r[QStringLiteral("x")].toInt() + r[QStringLiteral("width")].toInt());
            height = std::max(height, r[QStringLiteral("y")].toInt() + r[QStringLiteral("height")].toInt());
        }
        send(QStringLiteral("%1 %2 %3 %4 %5").arg(command).arg(at.x()).arg(at.y()).arg(width).arg(height));
    }

    bool lockerShown() const { return kivo::lockerShown(dir); }
    QStringList uncovered() override { return kivo::uncovered(dir, countdownArea()); }

    QProcess input, locker;
};

TEST_F(ShieldOnSway, CoversEveryOutputAndItsBarHoldsTheKeysAgainstEachWayToTheFieldAndEscapeKeepsTheGroupOn) {
    ASSERT_EQ(swayOutputs().size(), 2);
    ASSERT_TRUE(present(120)) << "uncovered: " << uncovered().join(' ').toStdString();
    expectEachWayHeldThenEscape({
        {"the focus command", [this] { focus(QStringLiteral("kivo-key-field")); }},
        {"a window opening", [this] { openField(secondField, QStringLiteral("kivo-second-field")); }},
        {"the focus command from the other output",
         [this] {
             tool(QStringLiteral("swaymsg"), {"focus", "output", "right"});
             focus(QStringLiteral("kivo-key-field"));
         }},
    });
}

TEST_F(ShieldOnSway, KeepBlockingEndsItWithTheGroupOnAndTheCountdownEndSwitchesItOff) {
    ASSERT_TRUE(present(120));
    // The cancel button, where the primary veil's layout put it on the first output.
    const QJsonObject first = swayOutputs().first().toObject()[QStringLiteral("rect")].toObject();
    const auto veils = shield->veils();
    const auto primary =
        std::find_if(veils.begin(), veils.end(), [](ShieldVeil* v) { return v->isPrimary(); });
    ASSERT_NE(primary, veils.end());
    const QPoint centre = QPoint(first[QStringLiteral("x")].toInt(), first[QStringLiteral("y")].toInt()) +
                          (*primary)->cancelButton()->geometry().center();
    pointer(QStringLiteral("click"), centre);
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }))
        << "Keep Blocking did not end it";
    EXPECT_FALSE(unlocked);

    ASSERT_TRUE(present(3));
    for (int i = 0; i < 3; ++i)
        rig->clock.advance(1s);
    EXPECT_TRUE(test::waitOnDesktop([&] { return unlocked && !controller().isShown(); }));
    expectFieldGotOnlyX();
}

TEST_F(ShieldOnSway, AnOutputAddedMidCountIsCovered) {
    ASSERT_TRUE(present(120));
    tool(QStringLiteral("swaymsg"), {"create_output"});
    ASSERT_TRUE(test::waitOnDesktop([&] { return swayOutputs().size() == 3; }));
    EXPECT_TRUE(test::waitOnDesktop([&] {
        return shield->connection().outputs().size() == 3 && shield->connection().allShown() &&
               shield->connection().holdsKeyboard() && uncovered().isEmpty();
    })) << uncovered().join(' ').toStdString();
    type({kZ, kQ, kEscape});
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
    EXPECT_FALSE(unlocked);
    expectFieldGotOnlyX();
}

TEST_F(ShieldOnSway, AnOutputRemovedMidCountLeavesTheOthersCovered) {
    ASSERT_TRUE(present(120));
    const auto before = static_cast<std::size_t>(swayOutputs().size());
    tool(QStringLiteral("swaymsg"), {"output", "HEADLESS-2", "disable"});
    const QJsonArray outputs = swayOutputs();
    if (std::any_of(outputs.begin(), outputs.end(), [](const QJsonValue& o) {
            return o.toObject()[QStringLiteral("name")].toString() == QLatin1String("HEADLESS-2");
        }))
        GTEST_SKIP() << "this sway keeps a headless output on when told to disable it";
    ASSERT_TRUE(test::waitOnDesktop([&] {
        return shield->connection().outputs().size() == before - 1 && shield->connection().holdsKeyboard() &&
               uncovered().isEmpty();
    })) << shield->connection().outputs().size()
        << " outputs, keyboard " << shield->connection().holdsKeyboard()
        << ", uncovered: " << uncovered().join(' ').toStdString();
    type({kZ, kQ, kEscape});
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
    expectFieldGotOnlyX();
}

TEST_F(ShieldOnSway, TheLockerLocksAboveTheVeilsTakesEveryKeyAndTheShieldIsWholeAfterIt) {
    const auto standing = lockWhileCounting();
    locker.setProcessChannelMode(QProcess::MergedChannels);
    locker.start(QStringLiteral("swaylock"), {"--color", "ff0000"});
    ASSERT_TRUE(locker.waitForStarted(5000));
    ASSERT_TRUE(test::waitOnDesktop([&] { return lockerShown(); }))
        << "the locker is not above the veils: " << locker.readAll().toStdString();
    ASSERT_TRUE(test::waitOnDesktop([&] { return !shield->connection().holdsKeyboard(); }))
        << "the locker did not take the keyboard";
    type({kEscape});
    type({kZ, kQ});
    rig->clock.advance(5s);
    EXPECT_TRUE(controller().isShown()) << "Escape at the lock screen is the locker's";
    EXPECT_TRUE(controller().isYieldingToLock());
    EXPECT_EQ(controller().countdownState(), standing) << "the countdown stands still while locked";

    // swaylock ends only with the user's password; gone, it gives the keyboard back as an unlock does. The
    // user comes back with the mouse.
    locker.kill();
    locker.waitForFinished(5000);
    lock.handler(SessionLockSource::Change::unlocked);
    pointer(QStringLiteral("move"), {100, 300});
    expectWholeAgainThenEscape(standing);
}

// swayidle starts swaylock after the idle time and tells no one: the veils stand aside once the user is away.
TEST_F(ShieldOnSway, ALockerThatTellsNoOneLocksAboveTheVeilsOnceTheUserIsAway) {
    shield->watchIdle(1s);
    controller().followUserIdle(*shield, 1s);
    ASSERT_TRUE(present(120));
    ASSERT_TRUE(shield->idleTime()) << "sway tells no idle time";
    ASSERT_TRUE(test::waitOnDesktop([&] { return *shield->idleTime() >= 1s; }))
        << "the compositor never said the user is idle";
    rig->clock.advance(1s);
    ASSERT_TRUE(controller().isAsideWhileAway());
    locker.setProcessChannelMode(QProcess::MergedChannels);
    locker.start(QStringLiteral("swaylock"), {"--color", "ff0000"});
    ASSERT_TRUE(locker.waitForStarted(5000));
    ASSERT_TRUE(test::waitOnDesktop([&] { return lockerShown(); })) << locker.readAll().toStdString();
    type({kEscape, kZ, kQ});
    EXPECT_TRUE(test::waitOnDesktop([&] {
        rig->clock.advance(200ms);
        return controller().isYieldingToLock();
    })) << "the user's input was not seen";
    EXPECT_TRUE(controller().isShown()) << "Escape at the lock screen is the locker's";
    EXPECT_TRUE(lockerShown());

    locker.kill();
    locker.waitForFinished(5000);
    pointer(QStringLiteral("move"), {100, 300});
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isYieldingToLock(); }));
    EXPECT_TRUE(
        test::waitOnDesktop([&] { return shield->connection().holdsKeyboard() && uncovered().isEmpty(); }));
    type({kEscape});
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
    EXPECT_FALSE(unlocked);
    expectFieldGotOnlyX();
}

// A headless KWin with two outputs started by the test (tests/desktop/with-kwin gives it an ordinary user
// and a session bus): KWin grants the test its window list and fake input, and hands the keyboard to any
// window it activates unless Kivo's script gives the activation back.
class ShieldOnKwin : public ShieldOnLayerShell {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("KIVO_TEST_COMPOSITOR") != QLatin1String("kwin"))
            GTEST_SKIP() << "not in a KWin test (run through tests/desktop/with-kwin)";
        ASSERT_TRUE(dir.isValid());
        // KWin's lock screen follows the login manager's session, as in a real session.
        loginManager = std::make_unique<test::StandInLoginManager>(getpid(), true);
        ASSERT_TRUE(loginManager->isUp()) << "the stand-in login manager did not start";
        qputenv("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1");
        compositor =
            std::make_unique<test::HeadlessCompositor>(test::HeadlessCompositor::Kind::kwin, dir.path());
        ASSERT_EQ(compositor->failure(), "");
        windows = CompositorWindows::connect({});
        ASSERT_TRUE(windows && windows->fakeInput()) << "KWin did not grant its window list and fake input";
        org_kde_kwin_fake_input_authenticate(windows->fakeInput(), "Kivo tests", "typing at the shield");
        ASSERT_TRUE(test::waitOnDesktop([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.kde.KWin"));
        })) << "KWin is not on the session bus";
        hold = KwinActivationHold::connect();
        ASSERT_NE(hold, nullptr);
        ASSERT_NO_FATAL_FAILURE(startShell());
        shield->setKeyboardKeeper([this](bool held) { hold->hold(held); });
    }
    void TearDown() override {
        ShieldOnLayerShell::TearDown();
        hold.reset();
        windows.reset();
        compositor.reset();
        QFile log(dir.filePath(QStringLiteral("compositor.log")));
        if (HasFailure() && log.open(QIODevice::ReadOnly))
            std::cout << "KWin said:\n" << log.readAll().right(3000).toStdString() << std::endl;
    }

    std::optional<std::size_t> windowTitled(const QString& title) {
        windows->roundTrip(std::chrono::seconds(5));
        const auto list = windows->toplevels();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (QString::fromStdString(list[i].title) == title)
                return i;
        }
        return std::nullopt;
    }
    // Plasma's window management asks KWin to activate the window, as a task manager does.
    void focus(const QString& title) override {
        const auto index = windowTitled(title);
        ASSERT_TRUE(index && windows->activate(*index) && windows->roundTrip(std::chrono::seconds(5)))
            << "no window " << title.toStdString();
    }
    QString focusedTitle() override {
        windows->roundTrip(std::chrono::seconds(5));
        for (const auto& w : windows->toplevels()) {
            if (w.activated)
                return QString::fromStdString(w.title);
        }
        return {};
    }
    void press(int key, bool down) {
        org_kde_kwin_fake_input_keyboard_key(windows->fakeInput(), static_cast<std::uint32_t>(key),
                                             down ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                  : WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    void sendKey(int key) override {
        press(key, true);
        press(key, false);
        EXPECT_TRUE(windows->roundTrip(std::chrono::seconds(5)));
    }
    // KWin's background is black: the field's window is what shows a veil missing.
    QStringList uncovered() override {
        std::vector<QRect> frames;
        for (const auto& output : shield->connection().outputs())
            frames.push_back(output.frame);
        return brightPoints(screenshot(), frames, countdownArea());
    }
    // The whole workspace through KWin's screenshot interface (its permission check is off for this KWin).
    static QImage screenshot() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {};
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureWorkspace"));
        call << QVariantMap() << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        close(fds[1]);
        const QVariantMap m = reply.type() == QDBusMessage::ReplyMessage
                                  ? qdbus_cast<QVariantMap>(reply.arguments().value(0))
                                  : QVariantMap();
        const int width = m.value(QStringLiteral("width")).toInt();
        const int height = m.value(QStringLiteral("height")).toInt();
        const int stride = m.value(QStringLiteral("stride")).toInt();
        // KWin writes the pixels after its answer; it need not close the pipe at once.
        QByteArray data;
        char chunk[65536];
        pollfd readable{fds[0], POLLIN, 0};
        while (data.size() < qsizetype(stride) * height && poll(&readable, 1, 10000) > 0) {
            const ssize_t n = read(fds[0], chunk, sizeof chunk);
            if (n <= 0)
                break;
            data.append(chunk, n);
        }
        close(fds[0]);
        if (width <= 0 || data.size() < qsizetype(stride) * height)
            return {};
        return QImage(reinterpret_cast<const uchar*>(data.constData()), width, height, stride,
                      static_cast<QImage::Format>(m.value(QStringLiteral("format")).toInt()))
            .copy();
    }

    static std::optional<bool> screenLocked() {
        return screenSaverActive(QStringLiteral("org.freedesktop.ScreenSaver"),
                                 QStringLiteral("/ScreenSaver"),
                                 QStringLiteral("org.freedesktop.ScreenSaver"));
    }

    std::unique_ptr<test::StandInLoginManager> loginManager;
    std::unique_ptr<test::HeadlessCompositor> compositor;
    std::unique_ptr<CompositorWindows> windows;
    std::unique_ptr<KwinActivationHold> hold;
};

TEST_F(ShieldOnKwin, TheLockScreenLocksAboveTheVeilsTakesEveryKeyAndTheShieldIsWholeAfterIt) {
    const auto standing = lockWhileCounting();
    // KWin's own lock, as its shortcut or a panel asks for it.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                       QStringLiteral("/ScreenSaver"),
                                       QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Lock")),
        QDBus::Block, 5000);
    ASSERT_TRUE(test::waitOnDesktop([&] { return screenLocked() == true && !hold->isRunning(); }))
        << "KWin did not lock: " << (screenLocked() ? int(*screenLocked()) : -1);
    type({kEscape});
    rig->clock.advance(5s);
    EXPECT_TRUE(controller().isShown()) << "Escape at the lock screen is KWin's";
    EXPECT_TRUE(controller().isYieldingToLock());
    EXPECT_EQ(controller().countdownState(), standing) << "the countdown stands still while locked";
    loginManager->call(QStringLiteral("Unlock"));
    lock.handler(SessionLockSource::Change::unlocked);
    ASSERT_TRUE(test::waitOnDesktop([&] { return screenLocked() == false; })) << "KWin did not unlock";
    expectWholeAgainThenEscape(standing);
}

TEST_F(ShieldOnKwin, CoversEveryOutputHoldsTheKeysAgainstEachWayToTheFieldAndEscapeKeepsTheGroupOn) {
    ASSERT_EQ(shield->connection().outputs().size(), 2u);
    // The field is drawn a moment after it has the focus.
    ASSERT_TRUE(test::waitOnDesktop([&] { return !uncovered().isEmpty(); }))
        << "the screenshot does not show the field";
    ASSERT_TRUE(present(120)) << "uncovered: " << uncovered().join(' ').toStdString();
    ASSERT_TRUE(test::waitOnDesktop([&] { return hold->isRunning(); })) << "KWin did not run the script";
    expectEachWayHeldThenEscape({
        {"an activation", [this] { focus(QStringLiteral("kivo-key-field")); }},
        {"Alt+Tab",
         [this] {
             press(kLeftAlt, true);
             sendKey(kTab);
             press(kLeftAlt, false);
         }},
        {"a window opening",
         [this] {
             openField(secondField, QStringLiteral("kivo-second-field"));
             ASSERT_TRUE(test::waitOnDesktop(
                 [&] { return windowTitled(QStringLiteral("kivo-second-field")).has_value(); }));
         }},
    });
    EXPECT_FALSE(hold->isRunning()) << "the script outlived the shield";
}

// A headless GNOME Shell with two monitors (tests/desktop/with-gnome gives it an ordinary user and a session
// bus; the stand-in login manager is started first): Kivo's shell extension is installed for the user and
// enabled before the shell starts, beside a test extension that lets the test take screenshots and ask the
// shell to activate a window. The shell's keyboard is the test's remote desktop session.
class ShieldOnGnome : public ShieldOnLayerShell {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("KIVO_TEST_COMPOSITOR") != QLatin1String("gnome"))
            GTEST_SKIP() << "not in a GNOME test (run through tests/desktop/with-gnome)";
        ASSERT_TRUE(dir.isValid());
        loginManager = std::make_unique<test::StandInLoginManager>();
        ASSERT_TRUE(loginManager->isUp()) << "the stand-in login manager did not start";
        compositor = std::make_unique<test::HeadlessCompositor>(
            test::HeadlessCompositor::Kind::gnome, dir.path(), QString(),
            QStringList{QStringLiteral(KIVO_GNOME_SHIELD_EXTENSION),
                        QStringLiteral(KIVO_TEST_GNOME_EXTENSION)},
            2);
        ASSERT_EQ(compositor->failure(), "");
        ASSERT_NO_FATAL_FAILURE(startShell(DesktopShell::ShieldLayer::gnomeShell));
    }
    void shellStarted() override {
        gnome = rig->shell->gnomeShield();
        ASSERT_NE(gnome, nullptr);
        ASSERT_TRUE(test::waitOnDesktop([&] { return gnome->extensionReady(); }))
            << "Kivo's extension is not on the bus";
        ASSERT_EQ(gnome->screens().size(), 2u);
    }
    void TearDown() override {
        ShieldOnLayerShell::TearDown();
        compositor.reset();
        loginManager.reset();
        QFile log(dir.filePath(QStringLiteral("compositor.log")));
        if (HasFailure() && log.open(QIODevice::ReadOnly))
            std::cout << "GNOME Shell said:\n" << log.readAll().right(4000).toStdString() << std::endl;
    }

    bool holdsKeyboard() override { return gnome->holdsKeyboard(); }
    QString focusedTitle() override { return gnome->focusedWindow().title; }
    void sendKey(int key) override { ASSERT_TRUE(compositor->tap({std::uint32_t(key)})); }
    static QString shell(const QString& script) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.gnome.Shell"), QStringLiteral("Eval"));
        call << script;
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        return reply.arguments().value(0).toBool() ? reply.arguments().value(1).toString()
                                                   : QStringLiteral("failed: ") + reply.errorMessage() +
                                                         reply.arguments().value(1).toString();
    }
    // The shell activates the window, as a dock or a notification does.
    void focus(const QString& title) override {
        shell(QStringLiteral("global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === "
                             "'%1').activate(global.get_current_time())")
                  .arg(title));
    }
    QStringList uncovered() override {
        const QString file = dir.filePath(QStringLiteral("shot.png"));
        QFile::remove(file);
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
            QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
        call << false << false << file;
        QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
        std::vector<QRect> frames;
        for (const auto& screen : gnome->screens())
            frames.push_back(screen.frame);
        return brightPoints(QImage(file), frames, countdownArea());
    }
    // The ring, the button and the notice, in the middle of the first monitor.
    QRect countdownArea() const override {
        const auto screens = gnome->screens();
        if (screens.empty())
            return {};
        const QSize size = screens.front().frame.size();
        return QRect(size.width() / 2 - 180, size.height() / 2 - 220, 360, 440);
    }
    // What a screen reader finds in the shell (tests/desktop/accessible-objects), or what it did.
    static QJsonDocument accessible(const QStringList& arguments = {}) {
        QProcess tool;
        tool.start(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(KIVO_TEST_ACCESSIBLE_OBJECTS), QStringLiteral("gnome-shell")} +
                       arguments);
        tool.waitForFinished(30000);
        return QJsonDocument::fromJson(tool.readAllStandardOutput());
    }
    static bool found(const QJsonArray& objects, const QString& role,
                      const std::function<bool(const QJsonObject&)>& match) {
        return std::any_of(objects.begin(), objects.end(), [&](const QJsonValue& v) {
            return v.toObject()[QStringLiteral("role")].toString() == role && match(v.toObject());
        });
    }
    // Asks the shell's display configuration to use the first `count` monitors side by side, as the
    // display settings do (the request goes out from inside the shell, which answers it itself).
    static QString useMonitors(int count) {
        return shell(QStringLiteral(R"((() => {
    const {Gio, GLib} = imports.gi;
    const call = (method, args, done) => Gio.DBus.session.call('org.gnome.Mutter.DisplayConfig',
        '/org/gnome/Mutter/DisplayConfig', 'org.gnome.Mutter.DisplayConfig', method, args, null, 0, -1, null,
        (bus, result) => done(bus.call_finish(result)));
    const flag = (mode, name) => mode[6][name] !== undefined && mode[6][name].unpack();
    call('GetCurrentState', null, state => {
        const [serial, monitors] = state.deepUnpack();
        let x = 0;
        const logical = monitors.slice(0, %1).map(([ids, modes], i) => {
            const mode = modes.find(m => flag(m, 'is-current')) || modes.find(m => flag(m, 'is-preferred')) ||
                modes[0];
            const placed = [x, 0, 1.0, 0, i === 0, [[ids[0], mode[0], {}]]];
            x += mode[1];
            return placed;
        });
        call('ApplyMonitorsConfig', new GLib.Variant('(uua(iiduba(ssa{sv}))a{sv})', [serial, 1, logical, {}]),
            () => {});
    });
    return 'asked';
})())")
                         .arg(count));
    }
    static std::optional<bool> screenLocked() {
        return screenSaverActive(QStringLiteral("org.gnome.Shell.ScreenShield"),
                                 QStringLiteral("/org/gnome/ScreenSaver"),
                                 QStringLiteral("org.gnome.ScreenSaver"));
    }

    std::unique_ptr<test::StandInLoginManager> loginManager;
    std::unique_ptr<test::HeadlessCompositor> compositor;
    GnomeShellShieldWindowSystem* gnome = nullptr;
};

TEST_F(ShieldOnGnome,
       CoversEveryMonitorAndTheTopBarHoldsTheKeysAgainstEachWayToTheFieldAndEscapeKeepsTheGroupOn) {
    // The field is drawn a moment after it has the focus.
    ASSERT_TRUE(test::waitOnDesktop([&] { return !uncovered().isEmpty(); }))
        << "the screenshot does not show the field";
    ASSERT_TRUE(present(120)) << "uncovered: " << uncovered().join(' ').toStdString();
    expectEachWayHeldThenEscape({
        {"Alt+Tab",
         [this] {
             compositor->tap({KEY_LEFTALT, KEY_TAB});
         }},
        {"Super",
         [this] {
             compositor->tap({KEY_LEFTMETA});
             EXPECT_EQ(test::HeadlessCompositor::overviewActive(), false) << "Super opened the overview";
         }},
        {"an activation by the shell", [this] { focus(QStringLiteral("kivo-key-field")); }},
        {"a window opening", [this] { openField(secondField, QStringLiteral("kivo-second-field")); }},
    });
}

TEST_F(ShieldOnGnome, KeepBlockingEndsItWithTheGroupOnAndTheCountdownEndSwitchesItOff) {
    ASSERT_TRUE(present(120));
    // The button has the focus on the veil: Return presses it.
    sendKey(KEY_ENTER);
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }))
        << "Keep Blocking did not end it";
    EXPECT_FALSE(unlocked);

    ASSERT_TRUE(present(3));
    for (int i = 0; i < 3; ++i)
        rig->clock.advance(1s);
    EXPECT_TRUE(test::waitOnDesktop([&] { return unlocked && !controller().isShown() && !holdsKeyboard(); }));
    expectFieldGotOnlyX();
}

TEST_F(ShieldOnGnome, AMonitorRemovedOrAddedMidCountLeavesEveryMonitorCoveredAndTheKeysHeld) {
    ASSERT_TRUE(present(120));
    for (const std::size_t count : {1u, 2u}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(useMonitors(int(count)), QStringLiteral("\"asked\""));
        EXPECT_TRUE(test::waitOnDesktop([&] {
            return gnome->screens().size() == count && holdsKeyboard() && uncovered().isEmpty();
        })) << gnome->screens().size()
            << " monitors, keyboard " << holdsKeyboard()
            << ", uncovered: " << uncovered().join(' ').toStdString();
    }
    type({kZ, kQ, kEscape});
    ASSERT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
    EXPECT_FALSE(unlocked);
    expectFieldGotOnlyX();
}

TEST_F(ShieldOnGnome, TheLockScreenLocksAboveTheVeilsTakesEveryKeyAndTheShieldIsWholeAfterIt) {
    const auto standing = lockWhileCounting();
    loginManager->call(QStringLiteral("Lock"));
    ASSERT_TRUE(test::waitOnDesktop([&] { return screenLocked() == true && !holdsKeyboard(); }))
        << "the shell did not lock";
    type({kEscape});
    rig->clock.advance(5s);
    EXPECT_TRUE(controller().isShown()) << "Escape at the lock screen is the shell's";
    EXPECT_TRUE(controller().isYieldingToLock());
    EXPECT_EQ(controller().countdownState(), standing) << "the countdown stands still while locked";

    // The user unlocks: the lock screen goes (this session has no display manager to ask for a password).
    const QString unlock = shell(QStringLiteral("Main.screenShield._continueDeactivate(false)"));
    lock.handler(SessionLockSource::Change::unlocked);
    ASSERT_TRUE(test::waitOnDesktop([&] { return screenLocked() == false; }))
        << "the shell did not unlock: " << unlock.toStdString();
    expectWholeAgainThenEscape(standing);
}

// What a screen reader finds in the shell while the countdown runs: a dialog named as Kivo's veil and
// described by the wait, the seconds left, and the focused "Keep Blocking" button, whose press action ends
// the wait with the group still on.
TEST_F(ShieldOnGnome, AScreenReaderFindsTheCountdownAndItsFocusedButtonWhosePressKeepsTheGroupOn) {
    ASSERT_TRUE(present(120));
    rig->clock.advance(1s);
    const QString group = QString::fromStdString(controller().targetGroup()->name);
    QJsonArray objects;
    const auto named = [](const char* name) {
        return [name](const QJsonObject& o) {
            return o[QStringLiteral("name")].toString() == QLatin1String(name);
        };
    };
    EXPECT_TRUE(test::waitOnDesktop([&] {
        objects = accessible().array();
        return found(objects, QStringLiteral("dialog"),
                     [&](const QJsonObject& o) {
                         return o[QStringLiteral("name")].toString() == QLatin1String("Kivo") &&
                                o[QStringLiteral("description")].toString().contains(group);
                     }) &&
               found(objects, QStringLiteral("label"),
                     [](const QJsonObject& o) {
                         return o[QStringLiteral("name")].toString().contains(QLatin1String("119"));
                     }) &&
               found(objects, QStringLiteral("push button"), [&](const QJsonObject& o) {
                   return named("Keep Blocking")(o) &&
                          o[QStringLiteral("states")].toArray().contains(QStringLiteral("focused"));
               });
    })) << QJsonDocument(objects).toJson().right(3000).toStdString();
    EXPECT_EQ(accessible({QStringLiteral("press"), QStringLiteral("Keep Blocking")}).array(),
              QJsonArray{true});
    EXPECT_TRUE(test::waitOnDesktop([&] { return !controller().isShown(); }));
    EXPECT_FALSE(unlocked);
}

} // namespace
} // namespace kivo
