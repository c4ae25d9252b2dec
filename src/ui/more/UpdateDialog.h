#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kivo {

struct ScreenContext;
class UpdateSession;

// The update window: follows one update session from the check to what it found, the install and any
// error. Closing it ends the session (a check stops; an install goes on and Kivo restarts after it).
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(const ScreenContext& context, UpdateSession& session, QWidget* parent = nullptr);

    QLabel* message() const { return message_; }
    QLabel* details() const { return details_; }
    QPushButton* installButton() const { return install_; }
    QPushButton* closeButton() const { return close_; }

private:
    void follow();

    const ScreenContext& context_;
    UpdateSession& session_;
    QLabel* message_;
    QLabel* details_;
    QProgressBar* busy_;
    QPushButton* install_;
    QPushButton* close_;
};

} // namespace kivo
