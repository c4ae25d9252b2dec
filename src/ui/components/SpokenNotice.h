#pragma once

#include <QTimer>
#include <QWidget>

namespace kivo {

// Has a screen reader speak a short text without moving the keyboard focus: an empty notification that
// shows itself again with each text, as a reader speaks a notification when it shows. Qt 6.4 gives a
// reader neither announcements nor the new text of a changed name or description.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    void say(const QString& text);

private:
    QTimer hideLater_;
};

} // namespace kivo
