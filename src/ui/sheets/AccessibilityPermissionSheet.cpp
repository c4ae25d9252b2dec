#include "ui/sheets/AccessibilityPermissionSheet.h"

#include "app/language/LocalizedStrings.h"
#include "browser-monitor/AccessibilityPermissionFlow.h"
#include "browser-monitor/SupportedBrowsers.h"
#include "ui/UiContext.h"
#include "ui/components/EmphasisMarkup.h"
#include "ui/components/PlainLabel.h"
#include "ui/components/SpokenNotice.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kivo {

namespace {

// A catalog text with its marked phrases in bold. `format` keeps its "%1": the browser's name goes in only
// once the marks are read, so nothing in the name is taken for markup.
QLabel* emphasisLabel(const QString& format, const QString& name) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText); // built from escaped text: the only markup is the emphasis
    label->setText(EmphasisMarkup::toHtml(format, name));
    label->setWordWrap(true);
    return label;
}

// The extension step's text for a state; empty for a state that asks nothing.
QString extensionText(const UiContext& ui, ShellExtensionPort::State state, bool allOff) {
    namespace E = Strings::Permissions::ShellExtension;
    using State = ShellExtensionPort::State;
    switch (state) {
    case State::disabled:
        return ui.text(allOff ? E::allOff() : E::disabled());
    case State::needsLogOut:
        return ui.text(E::needsLogOut());
    case State::notInstalled:
        return ui.text(E::notInstalled());
    case State::failed:
        return ui.text(E::failed());
    case State::enabled:
        return ui.text(E::enabled());
    case State::unknown:
    case State::notNeeded:
        break;
    }
    return {};
}

} // namespace

AccessibilityPermissionSheet::AccessibilityPermissionSheet(AccessibilityPermissionFlow& flow,
                                                           const UiContext& ui, QWidget* parent)
    : QDialog(parent), flow_(flow), ui_(ui), title_(plainLabel({})), description_(new QLabel),
      accessibilitySteps_(new QWidget), extensionStep_(new QWidget), extensionText_(plainLabel({})),
      enableExtension_(new QPushButton(ui.text(Strings::Permissions::ShellExtension::enable()))),
      notice_(new SpokenNotice(this)),
      grant_(new QPushButton(ui.text(Strings::Permissions::Accessibility::grant()))),
      later_(new QPushButton(ui.text(Strings::Permissions::Accessibility::later()))),
      suppress_(new QPushButton(ui.text(Strings::Permissions::Accessibility::suppress()))) {
    setObjectName(QStringLiteral("accessibilitySheet"));
    setFixedWidth(480);
    namespace A = Strings::Permissions::Accessibility;
    const PromptingBrowser browser = flow.promptingBrowser().value_or(PromptingBrowser{});
    const QString name = QString::fromStdString(browser.displayName);
    // The formats with their placeholder kept, for emphasisLabel to fill.
    const QString placeholder = QStringLiteral("%1");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(28, 28));
    header->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    QFont bold = title_->font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    title_->setWordWrap(true);
    texts->addWidget(title_);
    description_->setWordWrap(true);
    description_->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(description_);
    header->addLayout(texts, 1);
    column->addLayout(header);

    auto* steps = new QVBoxLayout(accessibilitySteps_);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(6);
    // Firefox follows the desktop's switch while it runs; a Chromium-family browser exposes its pages only
    // when accessibility was on at its start.
    const auto row = SupportedBrowsers::descriptor(browser.bundleId);
    const bool chromium = row && row->engine == BrowserEngine::chromium;
    QStringList stepFormats{ui.text(A::step1()), browser.bundleId == SupportedBrowsers::firefoxBundleId
                                                     ? ui.text(A::step2FollowsAtOnce(placeholder))
                                                     : ui.text(A::step2())};
    if (chromium) {
        stepFormats << ui.text(A::restart(placeholder));
    }
    stepFormats << ui.text(A::step3(placeholder));
    for (const auto& format : stepFormats) {
        steps->addWidget(
            emphasisLabel(QString::number(++accessibilityStepCount_) + QStringLiteral(".  ") + format, name));
    }
    auto* stepColumn = new QVBoxLayout;
    stepColumn->setSpacing(6);
    stepColumn->addWidget(accessibilitySteps_);
    auto* extensionRow = new QHBoxLayout(extensionStep_);
    extensionRow->setContentsMargins(0, 0, 0, 0);
    extensionRow->setSpacing(12);
    extensionText_->setWordWrap(true);
    extensionRow->addWidget(extensionText_, 1);
    extensionRow->addWidget(enableExtension_, 0, Qt::AlignVCenter);
    enableExtension_->setAccessibleName(ui.text(Strings::Permissions::ShellExtension::A11y::enable()));
    stepColumn->addWidget(extensionStep_);
    column->addLayout(stepColumn);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    suppress_->setFlat(true);
    suppress_->setForegroundRole(QPalette::PlaceholderText);
    buttons->addWidget(suppress_);
    buttons->addStretch(1);
    buttons->addWidget(later_);
    buttons->addWidget(grant_);
    column->addLayout(buttons);
    for (auto* b : {suppress_, later_, enableExtension_, grant_})
        b->setAutoDefault(false);

    showSteps();
    // The extension may have been turned on or off since the last read; a turn later, so that an answer
    // that closes the prompt finds the sheet in place.
    QMetaObject::invokeMethod(
        this, [this] { flow_.refreshExtension(); }, Qt::QueuedConnection);

    connect(grant_, &QPushButton::clicked, this, [this] { flow_.grant(); });
    connect(later_, &QPushButton::clicked, this, [this] { flow_.dismiss(); });
    connect(suppress_, &QPushButton::clicked, this, [this] { flow_.suppress(); });
    connect(enableExtension_, &QPushButton::clicked, this, [this] { flow_.enableExtension(); });
    connect(&flow_, &AccessibilityPermissionFlow::stepsChanged, this, [this] {
        const QString before = extensionText_->text();
        const bool hadFocus = enableExtension_->hasFocus();
        showSteps();
        // The new state is told where the user is: a reader hears it, and the focus stays in the sheet.
        if (extensionText_->text() != before && extensionStep_->isVisibleTo(this))
            notice_->say(extensionText_->text());
        if (hadFocus && enableExtension_->isHidden())
            (grant_->isHidden() ? later_ : grant_)->setFocus();
    });
}

void AccessibilityPermissionSheet::showSteps() {
    namespace A = Strings::Permissions::Accessibility;
    namespace E = Strings::Permissions::ShellExtension;
    using State = ShellExtensionPort::State;
    const bool accessibility = flow_.needsAccessibility();
    const State state = flow_.extensionState();
    extensionAsked_ = extensionAsked_ || AccessibilityPermissionFlow::asksForExtension(state);
    const QString name =
        QString::fromStdString(flow_.promptingBrowser().value_or(PromptingBrowser{}).displayName);

    if (accessibility) {
        title_->setText(ui_.text(A::title(name)));
        description_->setTextFormat(Qt::RichText); // built from escaped text: the only markup is the emphasis
        description_->setText(EmphasisMarkup::toHtml(ui_.text(A::description(QStringLiteral("%1"))), name));
    } else {
        title_->setText(ui_.text(E::title()));
        description_->setTextFormat(Qt::PlainText);
        description_->setText(ui_.text(E::description()));
    }
    accessibilitySteps_->setVisible(accessibility);
    grant_->setVisible(accessibility);

    // A read that brought no answer keeps what the step said.
    if (const QString text = extensionText(ui_, state, flow_.allExtensionsOff()); !text.isEmpty()) {
        const int number = accessibility ? accessibilityStepCount_ + 1 : 1;
        extensionText_->setText(QString::number(number) + QStringLiteral(".  ") + text);
    }
    extensionStep_->setVisible(extensionAsked_ && !extensionText_->text().isEmpty());
    enableExtension_->setVisible(extensionAsked_ && state == State::disabled);

    // Return answers the step in front: open the settings, or else turn the extension on.
    QPushButton* primary = accessibility                         ? grant_
                           : enableExtension_->isVisibleTo(this) ? enableExtension_
                                                                 : later_;
    for (auto* b : {later_, enableExtension_, grant_})
        b->setDefault(b == primary);

    // As tall as its wrapped texts are at the sheet's width: Qt would size it for the texts' narrowest
    // width and spread the rest between the title and its description.
    layout()->activate();
    setFixedHeight(heightForWidth(width()));
}

} // namespace kivo
