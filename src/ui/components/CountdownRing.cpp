/*
 * Draws a countdown as a ring and exposes it to assistive technology. setState decides whether the
 * arc jumps or sweeps. A QVariantAnimation moves shownProgress_ toward the new progress over one
 * second, and each value triggers a repaint. paintEvent draws the faint track, the arc for
 * shownProgress_ and the remaining seconds. The accessible interface is registered once for the
 * class and reports the ring as static text labelling the widget given to setLabelFor.
 */
#include "ui/components/CountdownRing.h"

#include "ui/components/AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace kivo {

namespace {

// Read as a text, not as an empty pane; the label of what it names, not a loose text of its window.
class RingInterface : public QAccessibleWidget {
public:
    explicit RingInterface(CountdownRing* ring) : QAccessibleWidget(ring, QAccessible::StaticText) {}

    // Adds a Labelled relation to the labelFor widget when one is asked for. With no target, or
    // one already deleted (QPointer), the base relations come back unchanged.
    AccessibleFactory::Relations relations(QAccessible::Relation match) const override {
        return AccessibleFactory::withRelation(QAccessibleWidget::relations(match), match,
                                               static_cast<CountdownRing*>(widget())->labelFor(),
                                               QAccessible::Labelled);
    }
};

void paintRing(QPainter& p, const QRectF& box, double progress, qint64 remainingSeconds, const QColor& track,
               const QColor& arc, const QColor& digits, int digitsPixelSize) {
    constexpr qreal lineWidth = 8;
    // The ellipse is inset by half the pen width so the centred stroke stays inside the box. A
    // 160-pixel box gives a ring 152 across.
    const QRectF ring = box.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(track, lineWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawEllipse(ring);
    // Progress is clamped to 1 so the arc never passes a full turn. At 0.25 the span is -1440, a
    // quarter turn from twelve to three o'clock.
    if (progress > 0) {
        p.setPen(QPen(arc, lineWidth, Qt::SolidLine, Qt::RoundCap));
        // Qt angles run counter-clockwise from three o'clock in 1/16 degree: start at twelve, go clockwise.
        p.drawArc(ring, 90 * 16, -static_cast<int>(std::min(progress, 1.0) * 360 * 16));
    }
    QFont font = p.font();
    font.setPixelSize(digitsPixelSize);
    font.setWeight(QFont::Light);
    p.setFont(font);
    p.setPen(digits);
    p.drawText(box, Qt::AlignCenter, QString::number(remainingSeconds));
    p.restore();
}

} // namespace

CountdownRing::CountdownRing(QColor tint, int size, QWidget* parent)
    : QWidget(parent), tint_(std::move(tint)), size_(size) {
    AccessibleFactory::serve<CountdownRing, RingInterface>();
    setFixedSize(size, size);
    animation_.setDuration(1000);
    animation_.setEasingCurve(QEasingCurve::Linear);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shownProgress_ = v.toDouble();
        update();
    });
}

void CountdownRing::setState(const ShieldCountdownState& state) {
    // A count that went up is a restart, and so is a state with a zero total, such as the initial
    // {0, 0}. In either case the arc jumps instead of sweeping backwards from the old progress.
    const bool restarted = state.remainingSeconds > state_.remainingSeconds || state_.totalSeconds == 0;
    state_ = state;
    const double target = state.progress();
    animation_.stop();
    // While the ring is hidden the value is set directly, so the arc is already right when the
    // ring appears.
    if (restarted || !isVisible()) {
        shownProgress_ = target;
        update();
        return;
    }
    // The sweep starts from the value now shown, not from the previous target, so a tick arriving
    // mid-animation continues from where the arc is.
    animation_.setStartValue(shownProgress_);
    animation_.setEndValue(target);
    animation_.start();
    update();
}

void CountdownRing::setAccessibleTexts(const QString& label, const QString& value) {
    // Qt tells assistive technology of every call, changed or not.
    if (accessibleName() != label)
        setAccessibleName(label);
    if (accessibleDescription() != value)
        setAccessibleDescription(value);
}

void CountdownRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QColor track = palette().color(QPalette::PlaceholderText);
    track.setAlphaF(0.2);
    // The digit size scales with the ring, using integer arithmetic: 48 px at size 160, and 100 ×
    // 48 / 160 = 30 px at size 100.
    paintRing(p, QRectF(rect()), shownProgress_, state_.remainingSeconds, track, tint_,
              palette().color(QPalette::WindowText), size_ * 48 / 160);
}

} // namespace kivo
