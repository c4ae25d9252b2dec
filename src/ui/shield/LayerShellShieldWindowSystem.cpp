#include "ui/shield/LayerShellShieldWindowSystem.h"

#include "app/language/LocalizedStrings.h"
#include "app/shield/ShieldOverlayController.h"
#include "core/Log.h"
#include "ui/components/CountdownRing.h"
#include "ui/shield/ShieldVeil.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kivo {

namespace {
// How often the primary veil is looked at for a changed ring: the ring animates over each second.
constexpr int kFrameMs = 33;
// How long veils taken down wait for the new ones to show before they go anyway.
constexpr int kRetireMs = 2000;
} // namespace

LayerShellShieldWindowSystem::LayerShellShieldWindowSystem(
    std::unique_ptr<LayerShellVeils> connection, std::function<QString(const LocalizedString&)> text,
    QObject* parent)
    : QObject(parent), connection_(std::move(connection)), text_(std::move(text)) {
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, &LayerShellShieldWindowSystem::refresh);
    retireDeadline_.setSingleShot(true);
    retireDeadline_.setInterval(kRetireMs);
    connect(&retireDeadline_, &QTimer::timeout, this, [this] {
        for (auto& old : retiring_) {
            connection_->close(old.id);
            delete old.veil.data();
        }
        retiring_.clear();
    });
    grace_.setSingleShot(true);
    connect(&grace_, &QTimer::timeout, this, &LayerShellShieldWindowSystem::graceOver);
    connect(connection_.get(), &LayerShellVeils::outputsChanged, this, [this] {
        if (screensChanged_)
            screensChanged_();
    });
    connect(connection_.get(), &LayerShellVeils::escapePressed, this, &LayerShellShieldWindowSystem::escape);
    connect(connection_.get(), &LayerShellVeils::clicked, this, &LayerShellShieldWindowSystem::click);
    connect(connection_.get(), &LayerShellVeils::pointerFocusChanged, this,
            &LayerShellShieldWindowSystem::pointerChanged);
}

LayerShellShieldWindowSystem::~LayerShellShieldWindowSystem() {
    closeVeils();
    keep(false);
    for (auto& old : retiring_)
        delete old.veil.data();
}

std::vector<ShieldScreen> LayerShellShieldWindowSystem::screens() const {
    std::vector<ShieldScreen> result;
    for (const auto& output : connection_->outputs())
        result.push_back({output.name, output.frame});
    return result;
}

std::optional<ShieldScreen> LayerShellShieldWindowSystem::mainScreen() const {
    // Wayland names no main output: the first one carries the countdown.
    const auto all = screens();
    if (all.empty())
        return std::nullopt;
    return all.front();
}

void LayerShellShieldWindowSystem::showVeil(const ShieldScreen& screen, bool isPrimary,
                                            ShieldOverlayController& controller,
                                            std::function<void()> onEscape) {
    yielding_ = false;
    connection_->standAside(false);
    keep(true);
    auto* veil = new ShieldVeil(controller, isPrimary, false, onEscape,
                                ShieldVeil::catalogTexts(text_, keyboardNotHeld_));
    // Laid out and drawn by Qt, shown only through the layer surface.
    veil->setAttribute(Qt::WA_DontShowOnScreen);
    veil->resize(screen.frame.size());
    veil->show();
    QPointer<ShieldVeil> guard(veil);
    const int id = connection_->open(screen.name, [guard](QImage& image) {
        if (!guard)
            return;
        const QSize size = (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
        if (guard->size() != size)
            guard->resize(size);
        guard->render(&image);
    });
    if (id == 0) {
        qCWarning(lcLifecycle, "Shield: output %s is gone", screen.name.c_str());
        veil->setClosing();
        delete veil;
        return;
    }
    shown_.push_back({id, guard, std::move(onEscape)});
    frames_.start();
}

std::vector<ShieldVeil*> LayerShellShieldWindowSystem::veils() const {
    std::vector<ShieldVeil*> result;
    for (const auto& s : shown_) {
        if (s.veil)
            result.push_back(s.veil);
    }
    return result;
}

void LayerShellShieldWindowSystem::refresh() {
    for (auto& s : shown_) {
        if (!s.veil || !s.veil->isPrimary())
            continue;
        auto* ring = s.veil->findChild<CountdownRing*>();
        const qint64 seconds = ring && ring->isVisible() ? ring->state().remainingSeconds : -1;
        const double progress = ring ? ring->shownProgress() : 0;
        if (seconds == s.drawnSeconds && progress == s.drawnProgress)
            continue;
        s.drawnSeconds = seconds;
        s.drawnProgress = progress;
        connection_->redraw(s.id);
    }
    retireOld();
}

void LayerShellShieldWindowSystem::retireOld() {
    if (retiring_.empty() || !connection_->allShown())
        return;
    retireDeadline_.stop();
    for (auto& old : retiring_) {
        connection_->close(old.id);
        delete old.veil.data();
    }
    retiring_.clear();
}

void LayerShellShieldWindowSystem::closeVeils() {
    yielding_ = false;
    onFree_ = nullptr;
    grace_.stop();
    for (auto& s : shown_) {
        if (s.veil) {
            s.veil->setClosing();
            s.veil->hide();
        }
        retiring_.push_back(std::move(s));
    }
    shown_.clear();
    // Taken down for good unless new veils follow on this turn.
    QTimer::singleShot(0, this, [this] {
        if (shown_.empty()) {
            keep(false);
            retireDeadline_.stop();
            for (auto& old : retiring_) {
                connection_->close(old.id);
                if (old.veil)
                    old.veil->deleteLater();
            }
            retiring_.clear();
            frames_.stop();
        } else {
            retireDeadline_.start();
            retireOld();
        }
    });
}

void LayerShellShieldWindowSystem::yieldToLocker() {
    // Out of the locker's way: a compositor may draw the oldest overlay surface on top and hand it the
    // keyboard (sway 1.7, whose lockers are overlay surfaces too).
    yielding_ = true;
    connection_->standAside(true);
    keep(false);
    qCInfo(lcLifecycle, "Shield stands under the session's lock");
}

void LayerShellShieldWindowSystem::whenKeyboardFree(std::chrono::milliseconds grace,
                                                    std::function<void()> onFree) {
    onFree_ = std::move(onFree);
    grace_.stop();
    if (onFree_)
        grace_.start(grace);
}

void LayerShellShieldWindowSystem::graceOver() {
    // No client can ask whether a locker is up, and the keyboard cannot tell: it would come to veils that
    // ask for it even under a locker. A locker covers every output, so the pointer coming to a veil says
    // it is gone. A seat without a pointer has nothing to tell.
    if (!connection_->hasPointer())
        runOnFree();
    else
        pointerChanged();
}

void LayerShellShieldWindowSystem::pointerChanged() {
    if (onFree_ && !grace_.isActive() && connection_->holdsPointer())
        runOnFree();
}

void LayerShellShieldWindowSystem::runOnFree() {
    grace_.stop();
    auto onFree = std::move(onFree_);
    onFree_ = nullptr;
    if (onFree)
        onFree();
}

void LayerShellShieldWindowSystem::keep(bool held) {
    if (keeper_)
        keeper_(held);
}

void LayerShellShieldWindowSystem::setScreensChangedHandler(std::function<void()> handler) {
    screensChanged_ = std::move(handler);
}

void LayerShellShieldWindowSystem::escape() {
    if (shown_.empty())
        return;
    // Escape takes the veils down: run a copy.
    if (auto onEscape = shown_.front().onEscape)
        onEscape();
}

void LayerShellShieldWindowSystem::click(int id, QPointF position) {
    for (auto& s : shown_) {
        if (s.id != id || !s.veil)
            continue;
        QPushButton* cancel = s.veil->cancelButton();
        if (cancel && cancel->isVisible() && cancel->geometry().contains(position.toPoint()))
            cancel->click();
        return;
    }
}

} // namespace kivo
