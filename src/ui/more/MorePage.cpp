/*
 * Builds the page of general actions: update checks, start at login, language, optional feedback
 * and privacy links, and quit, erase and uninstall. Every control works through the ScreenContext.
 * The update driver and its session set the update button's state and feed one shared update
 * window. The login item service keeps its switch in step, the language controller switches
 * language, and the flows run the three final actions. A control whose service is absent is
 * disabled or left out, and the update, quit, erase and uninstall handlers check again on click.
 * Links open only after a window-modal confirmation.
 */
#include "ui/more/MorePage.h"

#include "app/language/LocalizedStrings.h"
#include "app/more/LoginItemService.h"
#include "app/more/MoreLinks.h"
#include "app/ports/UpdateDriver.h"
#include "app/sheets/EraseAllDataFlow.h"
#include "app/sheets/QuitConfirmationFlow.h"
#include "app/sheets/UninstallFlow.h"
#include "app/update/UpdateSession.h"
#include "ui/more/UpdateDialog.h"
#include "ui/screens/ScreenContext.h"
#include "ui/screens/ScreenWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kivo {

using namespace ScreenWidgets;

MorePage::MorePage(const ScreenContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    namespace M = Strings::More;
    auto* column = new QVBoxLayout(this);
    column->addLayout(titleBar(context.text(M::title()), this));

    updates_ = new QPushButton(context.text(M::checkForUpdates()), this);
    column->addWidget(updates_, 0, Qt::AlignLeft);
    // Without an updater there is no session, and the button stays disabled with no explanation
    // label.
    UpdateSession* session = context.updater != nullptr ? context.updater->session() : nullptr;
    const bool canCheck = context.updater != nullptr && context.updater->canCheckForUpdates();
    updates_->setEnabled(canCheck);
    if (context.updater != nullptr) {
        // Kivo not run from its package, or no PackageKit: the package manager installs its updates.
        QLabel* why = captionLabel(context.text(M::updatesFromPackageManager()), this);
        why->setObjectName(QStringLiteral("updatesExplanation"));
        column->addWidget(why);
        // The tooltip repeats the explanation only when no check can run.
        updates_->setToolTip(canCheck ? QString() : why->text());
        why->setVisible(!canCheck);
        if (session != nullptr) {
            // The button follows the updater's readiness: none while a check or an install runs, and
            // the explanation shows only when no check can run at all.
            connect(session, &UpdateSession::canCheckChanged, this, [this, why, session](bool ready) {
                updates_->setEnabled(ready);
                // Not ready while a check or install runs is temporary, so the explanation needs
                // both not ready and the idle stage. For example, ready false during an install
                // disables the button but keeps the explanation hidden.
                const bool unavailable = !ready && session->stage() == UpdateSession::Stage::idle;
                why->setVisible(unavailable);
                updates_->setToolTip(unavailable ? why->text() : QString());
            });
        }
    }
    connect(updates_, &QPushButton::clicked, this, [this] {
        if (context_.updater == nullptr)
            return;
        if (UpdateSession* session = context_.updater->session()) {
            // One update window, kept by the main window: the page is rebuilt on a language change.
            QWidget* owner = window();
            // An existing update window, found by object name under the main window, is reused and
            // raised instead of a second one being opened.
            auto* dialog = owner->findChild<UpdateDialog*>(QStringLiteral("updateDialog"));
            if (dialog == nullptr) {
                // The window is parented to the main window, not to this page, so it survives the
                // page being rebuilt. The Qt::Dialog flag keeps it a separate window rather than a
                // child widget.
                dialog = new UpdateDialog(context_, *session, owner);
                dialog->setWindowFlag(Qt::Dialog);
            }
            dialog->show();
            dialog->raise();
        }
        // The check is requested whether or not a session exists, after any window is shown.
        context_.updater->checkForUpdates();
    });

    loginItem_ = new QCheckBox(context.text(M::loginItemToggle()), this);
    loginItem_->setChecked(context.loginItem.isEnabled());
    column->addWidget(loginItem_);
    connect(loginItem_, &QCheckBox::clicked, this, [this](bool on) {
        context_.loginItem.setEnabled(on);
        loginItem_->setChecked(context_.loginItem.isEnabled()); // a failed change springs back
    });
    // Changes made elsewhere move the switch too.
    connect(&context.loginItem, &LoginItemService::isEnabledChanged, loginItem_, &QCheckBox::setChecked);

    auto* languageRow = new QHBoxLayout;
    QLabel* languageLabel = plainLabel(context.text(M::languagePicker()), this);
    languageRow->addWidget(languageLabel);
    language_ = new QComboBox(this);
    labelField(languageLabel, language_);
    // Items are added in allCases order, so an item index is also an index into allCases, as the
    // activated handler relies on.
    for (const LanguagePreference lang : LanguagePreference::allCases()) {
        language_->addItem(
            QString::fromUtf8(lang.nativeName().data(), static_cast<int>(lang.nativeName().size())));
    }
    const auto& all = LanguagePreference::allCases();
    language_->setCurrentIndex(
        static_cast<int>(std::find(all.begin(), all.end(), context.language.current()) - all.begin()));
    languageRow->addStretch();
    languageRow->addWidget(language_);
    column->addLayout(languageRow);
    connect(language_, &QComboBox::activated, this, [this](int index) {
        const LanguagePreference chosen = LanguagePreference::allCases().at(static_cast<std::size_t>(index));
        // The change rebuilds the window's content, this picker included: run it after the signal.
        LanguageController* controller = &context_.language;
        // The singleShot takes the controller as context, so the call is dropped if the controller
        // is destroyed first.
        QTimer::singleShot(0, controller, [controller, chosen] { controller->setLanguage(chosen); });
    });

    // A row shows only when it leads to a page: a build without a feedback form has no feedback row.
    const LanguagePreference language = context.language.current();
    // Whether a link row exists is decided here, in the language current when the page is built.
    if (MoreLinks::feedbackURL(context.links, language)) {
        feedback_ = new QPushButton(context.text(M::feedback()) + QStringLiteral("  \u2197"), this);
        connect(feedback_, &QPushButton::clicked, this, [this] { confirmLink(true); });
    }
    if (MoreLinks::privacyPolicyURL(context.links, language)) {
        privacy_ = new QPushButton(context.text(M::privacyPolicy()) + QStringLiteral("  \u2197"), this);
        connect(privacy_, &QPushButton::clicked, this, [this] { confirmLink(false); });
    }
    // Whichever links exist are added flat and left-aligned, feedback before privacy.
    for (QPushButton* link : {feedback_, privacy_}) {
        if (link != nullptr) {
            link->setFlat(true);
            column->addWidget(link, 0, Qt::AlignLeft);
        }
    }

    auto* actions = new QVBoxLayout;
    actions->setSpacing(12);
    stop_ = new QPushButton(context.text(M::stopApp()), this);
    erase_ = new QPushButton(context.text(M::eraseAllData()), this);
    uninstall_ = new QPushButton(context.text(M::uninstall()), this);
    stop_->setStyleSheet(QStringLiteral("color: #1a5fd0; padding: 6px;"));
    erase_->setStyleSheet(QStringLiteral("color: #d11; padding: 6px;"));
    uninstall_->setStyleSheet(QStringLiteral("color: #d11; padding: 6px;"));
    for (QPushButton* b : {stop_, erase_, uninstall_}) {
        actions->addWidget(b);
    }
    // Each action button is enabled only when its flow exists.
    stop_->setEnabled(context.quitFlow != nullptr);
    erase_->setEnabled(context.eraseFlow != nullptr);
    uninstall_->setEnabled(context.uninstallFlow != nullptr);
    column->addLayout(actions);
    column->addStretch();

    connect(stop_, &QPushButton::clicked, this, [this] {
        if (context_.quitFlow == nullptr) {
            return;
        }
        // Each action brings up the main window, when the context offers a way to, before its flow
        // begins.
        if (context_.showMainWindow) {
            context_.showMainWindow();
        }
        context_.quitFlow->begin(QuitSource::settings, context_.quitAction);
    });
    connect(erase_, &QPushButton::clicked, this, [this] {
        if (context_.eraseFlow == nullptr) {
            return;
        }
        if (context_.showMainWindow) {
            context_.showMainWindow();
        }
        context_.eraseFlow->begin(context_.eraseAllDataAction);
    });
    connect(uninstall_, &QPushButton::clicked, this, [this] {
        if (context_.uninstallFlow == nullptr) {
            return;
        }
        if (context_.showMainWindow) {
            context_.showMainWindow();
        }
        context_.uninstallFlow->begin(context_.uninstallAction);
    });
}

void MorePage::confirmLink(bool feedback) {
    namespace M = Strings::More;
    // The box is parented to the page, window-modal and deleted on close. open() returns at once,
    // so the answer arrives through buttonClicked.
    auto* box = new QMessageBox(this);
    box->setObjectName(feedback ? QStringLiteral("feedbackConfirmation")
                                : QStringLiteral("privacyConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Plain text keeps the localized texts from being read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(context_.text(feedback ? M::feedbackAlertTitle() : M::privacyPolicyAlertTitle()));
    box->setInformativeText(
        context_.text(feedback ? M::feedbackAlertMessage() : M::privacyPolicyAlertMessage()));
    QPushButton* open = box->addButton(context_.text(feedback ? M::feedbackOpen() : M::privacyPolicyOpen()),
                                       QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(context_.text(Strings::Common::cancel()), QMessageBox::RejectRole);
    // Escape counts as cancel, which leaves without opening anything.
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, open, feedback](QAbstractButton* clicked) {
        if (clicked != open) {
            return;
        }
        // The page is chosen now, in the language current when the user confirms.
        const LanguagePreference language = context_.language.current();
        const std::optional<QUrl> url = feedback ? MoreLinks::feedbackURL(context_.links, language)
                                                 : MoreLinks::privacyPolicyURL(context_.links, language);
        // A URL that no longer exists in this language does nothing. Otherwise the context's
        // opener is used when set, else the desktop's default handler.
        if (!url) {
            return;
        } else if (context_.openURL) {
            context_.openURL(*url);
        } else {
            QDesktopServices::openUrl(*url);
        }
    });
    box->open();
}

} // namespace kivo
