/*
 * Shows one update session's progress in a dialog and passes the user's choices back to that
 * session. The constructor builds two labels, an indeterminate progress bar and two buttons. It
 * wires Install to the session's installRequested, Close to reject, and the dialog's finished
 * signal to the session's dismissed. The session's changed signal goes to follow(). Each follow()
 * call reads the session's stage, version, failure and details and sets every text, visibility and
 * enabled state from them, so the dialog keeps no state of its own beyond its widget pointers.
 */
#include "ui/more/UpdateDialog.h"

#include "app/language/LocalizedStrings.h"
#include "app/update/UpdateSession.h"
#include "ui/screens/ScreenContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

UpdateDialog::UpdateDialog(const ScreenContext& context, UpdateSession& session, QWidget* parent)
    : QDialog(parent), context_(context), session_(session) {
    setObjectName(QStringLiteral("updateDialog"));
    setWindowTitle(context.text(Strings::Update::title()));
    // The dialog deletes itself once closed. It holds the session and context by reference, so
    // both must stay alive for as long as the dialog exists.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    details_ = new QLabel(this);
    details_->setWordWrap(true);
    details_->setTextFormat(Qt::PlainText); // the package manager's words, never markup
    busy_ = new QProgressBar(this);
    // A range of 0 to 0 makes Qt draw a moving busy indicator with no percentage, since nothing
    // here feeds it a value.
    busy_->setRange(0, 0);
    column->addWidget(message_);
    column->addWidget(details_);
    column->addWidget(busy_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    close_ = new QPushButton(this);
    install_ = new QPushButton(context.text(Strings::Update::install()), this);
    install_->setDefault(true);
    buttons->addWidget(close_);
    buttons->addWidget(install_);
    column->addLayout(buttons);
    setMinimumWidth(420);

    connect(install_, &QPushButton::clicked, &session_, &UpdateSession::installRequested);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // finished is emitted on accept, on reject and when the window is closed, so every way out
    // tells the session it was dismissed.
    connect(this, &QDialog::finished, &session_, &UpdateSession::dismissed);
    connect(&session_, &UpdateSession::changed, this, &UpdateDialog::follow);
    // Called once directly so the widgets show the stage the session is already in, not only
    // stages reached after the connection.
    follow();
}

void UpdateDialog::follow() {
    namespace U = Strings::Update;
    using Stage = UpdateSession::Stage;
    const Stage stage = session_.stage();
    QString message;
    QString details;
    switch (stage) {
    // Idle uses the checking text. Below, the progress bar is shown only for checking and
    // installing, so an idle session shows the text without the bar.
    case Stage::idle:
    case Stage::checking:
        message = context_.text(U::checking());
        break;
    case Stage::upToDate:
        message = context_.text(U::upToDate(session_.version()));
        break;
    case Stage::available:
        message = context_.text(U::available(session_.version()));
        details = context_.text(U::restartNote());
        break;
    case Stage::installing:
        message = context_.text(U::installing(session_.version()));
        details = context_.text(U::restartNote());
        break;
    case Stage::failed:
        switch (session_.failure()) {
        case UpdateSession::Failure::network:
            message = context_.text(U::Error::network());
            break;
        case UpdateSession::Failure::authorization:
            message = context_.text(U::Error::authorization());
            break;
        case UpdateSession::Failure::repository:
            message = context_.text(U::Error::repository());
            break;
        case UpdateSession::Failure::timeout:
            message = context_.text(U::Error::timeout());
            break;
        // Failure::none inside the failed stage falls back to the generic error text rather than
        // leaving the message empty.
        case UpdateSession::Failure::none:
        case UpdateSession::Failure::other:
            message = context_.text(U::Error::other());
            break;
        }
        // For failures the details come as they are from the session, not from the string catalog.
        details = session_.details();
        break;
    }
    message_->setText(message);
    details_->setText(details);
    // An empty details string hides its label, as in the checking and upToDate stages, so no blank
    // row is left under the message.
    details_->setVisible(!details.isEmpty());
    busy_->setVisible(stage == Stage::checking || stage == Stage::installing);
    install_->setVisible(stage == Stage::available);
    // While an install is on offer the button reads Later; in every other stage it reads Close.
    close_->setText(context_.text(stage == Stage::available ? U::later() : U::close()));
    // An install in progress cannot be called off from here: PackageKit's prompt or dpkg has it.
    close_->setEnabled(stage != Stage::installing);
}

} // namespace kivo
