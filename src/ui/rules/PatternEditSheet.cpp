/*
 * Builds the sheet that adds or edits one block or allow pattern, driven by a PatternEditPresenter
 * that holds the draft and saves it. Each edit in the pattern field goes into the presenter and
 * calls refresh(). refresh() shows either the validation error, a preview of the normalized
 * pattern or nothing, plus a length counter. Block patterns also get a redirect section with
 * override and append toggles. Allow patterns get none, so redirect_ stays null and every redirect
 * step checks it first. Save writes to the rule store and closes the sheet only if the presenter
 * reports success.
 */
#include "ui/rules/PatternEditSheet.h"

#include "app/language/LocalizedStrings.h"
#include "ui/rules/RedirectSection.h"
#include "ui/screens/ScreenContext.h"
#include "ui/screens/ScreenWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

using namespace ScreenWidgets;

PatternEditSheet::PatternEditSheet(const ScreenContext& context, PatternEditPresenter presenter,
                                   QWidget* parent)
    : QDialog(parent), context_(context), presenter_(std::move(presenter)) {
    namespace P = Strings::Pattern;
    namespace C = Strings::Common;
    setWindowModality(Qt::WindowModal);
    ScreenWidgets::closeWithWindow(this);
    setFixedWidth(400);
    // The action is read once, so whether the sheet has the block or the allow layout is fixed at
    // construction.
    const bool block = presenter_.action() == RuleAction::block;
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    // Two choices give four titles: edit or add, and block or allow. For example, adding an allow
    // pattern shows addAllow.
    const LocalizedString& title = presenter_.isEditing()
                                       ? (block ? P::Title::editBlock() : P::Title::editAllow())
                                       : (block ? P::Title::addBlock() : P::Title::addAllow());
    setWindowTitle(context.text(title));
    setAccessibleName(windowTitle());
    column->addWidget(headline(windowTitle(), this));

    QLabel* patternLabel = captionLabel(context.text(P::Section::pattern()), this);
    column->addWidget(patternLabel);
    pattern_ = new QLineEdit(fromStd(presenter_.pattern()), this);
    labelField(patternLabel, pattern_);
    pattern_->setPlaceholderText(QStringLiteral("*youtube.com/shorts/*"));
    column->addWidget(pattern_);
    auto* statusRow = new QHBoxLayout;
    status_ = captionLabel(QString(), this);
    status_->setWordWrap(true);
    counter_ = captionLabel(QString(), this);
    statusRow->addWidget(status_, 1);
    statusRow->addWidget(counter_);
    column->addLayout(statusRow);
    // The counter and status labels are tied to the field as its descriptions, so the error or
    // preview shown in status belongs to the pattern field.
    describeField(pattern_, counter_, status_);
    bindText(pattern_, [this](const QString& text) {
        presenter_.setPattern(toStd(text));
        refresh();
        return presenter_.pattern();
    });

    if (block) {
        redirect_ = std::make_unique<RedirectSection>(context, column, this, presenter_.redirect(),
                                                      [this] { refresh(); });
        override_ = new QCheckBox(context.text(P::Redirect::override()), this);
        override_->setChecked(presenter_.overrideRedirect());
        append_ = new QCheckBox(context.text(C::Redirect::appendQuery()), this);
        append_->setChecked(presenter_.appendsQueryParameters());
        // The append toggle goes into the URL column, so it shows and hides together with the URL
        // field whenever urlPart does.
        redirect_->urlColumn()->addWidget(append_);
        useGroup_ = captionLabel(context.text(P::Redirect::useGroup()), this);
        redirect_->body()->addWidget(override_);
        redirect_->body()->addWidget(redirect_->urlPart());
        // The useGroup caption sits after urlPart; refresh() shows it only while override is off.
        redirect_->body()->addWidget(useGroup_);
        connect(override_, &QCheckBox::clicked, this, [this](bool on) {
            presenter_.setOverrideRedirect(on);
            refresh();
        });
        connect(append_, &QCheckBox::clicked, this,
                [this](bool on) { presenter_.setAppendsQueryParameters(on); });
    }

    const SheetFooter footer = addSheetFooter(
        this, column, context, presenter_.isEditing(),
        presenter_.isEditing()
            ? std::optional<SheetDelete>(SheetDelete{block ? Strings::Pattern::DeleteConfirm::block()
                                                           : Strings::Pattern::DeleteConfirm::allow(),
                                                     Strings::Common::DeleteConfirm::defaultMessage(),
                                                     [this] { presenter_.confirmDelete(context_.rules); }})
            : std::nullopt);
    save_ = footer.save;
    delete_ = footer.remove;
    connect(save_, &QPushButton::clicked, this, &PatternEditSheet::save);
    refresh();
}

PatternEditSheet::~PatternEditSheet() = default;

QLineEdit* PatternEditSheet::redirectField() const {
    // Returns null for allow patterns, which have no redirect section.
    return redirect_ ? redirect_->field() : nullptr;
}

// Sets both the field and the presenter and then refreshes, so the sheet ends in the same state as
// after typing the text.
void PatternEditSheet::typePattern(const QString& text) {
    pattern_->setText(text);
    presenter_.setPattern(toStd(text));
    refresh();
}

void PatternEditSheet::refresh() {
    const auto& error = presenter_.validationError();
    // The error text is built even when there is no error, because noteFieldError below receives
    // it either way; an empty string means no error.
    const QString errorText = error ? context_.text(Strings::Validation::message(*error)) : QString();
    // An error takes precedence over the normalization preview, since the status label holds one
    // message. When a preview replaces an error, the red colour is reset.
    if (error) {
        status_->setText(errorText);
        status_->setStyleSheet(QStringLiteral("color: #d11;"));
    } else if (const auto preview = presenter_.normalizationPreview()) {
        status_->setText(context_.text(Strings::Pattern::normalizationPreview(fromStd(*preview))));
        status_->setStyleSheet(QString());
    } else {
        status_->clear();
    }
    counter_->setText(
        QStringLiteral("%1 / %2").arg(presenter_.patternLength()).arg(PatternEditPresenter::patternLimit));
    noteFieldError(pattern_, errorText);
    if (redirect_) {
        redirect_->refresh();
        // The group caption shows only while override is off, which is when the pattern keeps no
        // redirect of its own.
        useGroup_->setVisible(!presenter_.overrideRedirect());
    }
}

void PatternEditSheet::save() {
    // Unlike the group sheet, no canSave check comes first. The presenter's save result alone
    // decides whether the sheet closes or is refreshed to show what failed.
    if (presenter_.save(context_.rules)) {
        accept();
    } else {
        refresh();
    }
}

} // namespace kivo
