#include "ui/components/SpokenNotice.h"

#include "ui/components/AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QApplication>

namespace kivo {
namespace {

// A notification of the application itself: a reader speaks a notification with the whole context of
// its window first (a dialog with all its texts), which would bury the few words it says.
class NoticeInterface : public QAccessibleWidget {
public:
    explicit NoticeInterface(SpokenNotice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent) {
    AccessibleFactory::serve<SpokenNotice, NoticeInterface>();
    // Nothing to see or click: it only speaks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    hide();
    // Gone again soon after, so that a review of the screen later finds no stale text.
    hideLater_.setSingleShot(true);
    hideLater_.setInterval(1000);
    connect(&hideLater_, &QTimer::timeout, this, &QWidget::hide);
}

void SpokenNotice::say(const QString& text) {
    if (text.isEmpty())
        return;
    hide();
    setAccessibleName(text);
    show();
    hideLater_.start();
}

} // namespace kivo
