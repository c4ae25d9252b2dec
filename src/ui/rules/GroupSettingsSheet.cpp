/*
 * Builds the sheet that adds or edits a rule group, with a presenter that holds the draft group
 * and decides validity and saving. Each widget writes its edits into the presenter. The name field
 * does so through bindText, the schedule and unlock editors through their edited signals, and the
 * redirect section and its two toggles directly. Edits that can change validity or layout call
 * refresh(). refresh() shows the name error, redraws the redirect section, enables Save according
 * to canSave and resizes the sheet. Save writes through the presenter to the rule store and closes
 * the sheet only on success.
 */
#include "ui/rules/GroupSettingsSheet.h"

#include "app/language/LocalizedStrings.h"
#include "ui/rules/RedirectSection.h"
#include "ui/rules/ScheduleEditor.h"
#include "ui/rules/UnlockPolicyEditor.h"
#include "ui/screens/ScreenContext.h"
#include "ui/screens/ScreenWidgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kivo {

using namespace ScreenWidgets;

GroupSettingsSheet::GroupSettingsSheet(const ScreenContext& context, std::optional<BlockRuleGroup> group,
                                       QWidget* parent)
    : QDialog(parent), context_(context), presenter_(std::move(group)) {
    namespace G = Strings::GroupRule;
    namespace C = Strings::Common;
    setWindowModality(Qt::WindowModal);
    ScreenWidgets::closeWithWindow(this);
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    const QString title = context.text(presenter_.isEditing() ? G::editTitle() : G::addTitle());
    setWindowTitle(title);
    setAccessibleName(title);
    column->addWidget(headline(title, this));

    QLabel* nameLabel = captionLabel(context.text(G::Section::name()), this);
    column->addWidget(nameLabel);
    name_ = new QLineEdit(fromStd(presenter_.name()), this);
    labelField(nameLabel, name_);
    name_->setPlaceholderText(context.text(G::Field::namePlaceholder()));
    nameError_ = errorLabel(this);
    column->addWidget(name_);
    column->addWidget(nameError_);
    describeField(name_, nullptr, nameError_);
    // After setName, the lambda returns the name as the presenter now keeps it, which bindText
    // receives; this can differ from the text typed.
    bindText(name_, [this](const QString& text) {
        presenter_.setName(toStd(text));
        refresh();
        return presenter_.name();
    });

    schedule_ = new ScheduleEditor(context, presenter_.schedule(), this);
    column->addWidget(schedule_);
    // Schedule and unlock edits reach the presenter without a refresh(), so on their own they do
    // not update the name error or the Save button.
    connect(schedule_, &ScheduleEditor::scheduleEdited, this,
            [this](const BlockSchedule& s) { presenter_.setSchedule(s); });
    unlock_ = new UnlockPolicyEditor(context, presenter_.unlockPolicy(), this);
    column->addWidget(unlock_);
    connect(unlock_, &UnlockPolicyEditor::policyEdited, this,
            [this](const UnlockPolicy& p) { presenter_.setUnlockPolicy(p); });

    // The section adds its caption, header and body to column itself, so the checkboxes created
    // next can be placed inside its body rather than in column.
    redirect_ = std::make_unique<RedirectSection>(context, column, this, presenter_.redirect(),
                                                  [this] { refresh(); });
    append_ = new QCheckBox(context.text(C::Redirect::appendQuery()), this);
    append_->setChecked(presenter_.appendsQueryParameters());
    custom_ = new QCheckBox(context.text(G::Redirect::useCustom()), this);
    custom_->setChecked(presenter_.useCustomRedirect());
    redirect_->body()->addWidget(append_);
    redirect_->body()->addWidget(custom_);
    // urlPart is added after the two toggles, so the URL field sits below them and shows or hides
    // without moving them.
    redirect_->body()->addWidget(redirect_->urlPart());
    connect(append_, &QCheckBox::clicked, this,
            [this](bool on) { presenter_.setAppendsQueryParameters(on); });
    // Unlike the append toggle, this one refreshes, so the redirect section and the Save button
    // reflect the new choice at once.
    connect(custom_, &QCheckBox::clicked, this, [this](bool on) {
        presenter_.setUseCustomRedirect(on);
        refresh();
    });

    // The footer gets a delete action only when the presenter allows it. The confirmed callback
    // deletes the group from the rule store through the presenter.
    const SheetFooter footer = addSheetFooter(
        this, column, context, presenter_.isEditing(),
        presenter_.canDelete()
            ? std::optional<SheetDelete>(SheetDelete{Strings::GroupRule::deleteConfirmTitle(),
                                                     Strings::GroupRule::deleteConfirmMessage(),
                                                     [this] { presenter_.confirmDelete(context_.rules); }})
            : std::nullopt);
    save_ = footer.save;
    delete_ = footer.remove;
    connect(save_, &QPushButton::clicked, this, &GroupSettingsSheet::save);
    refresh();
}

// Defaulted here, where RedirectSection is a complete type, because std::unique_ptr needs the full
// type to destroy it.
GroupSettingsSheet::~GroupSettingsSheet() = default;

QLineEdit* GroupSettingsSheet::redirectField() const {
    return redirect_->field();
}

void GroupSettingsSheet::refresh() {
    showError(nameError_, context_, presenter_.validationError());
    redirect_->refresh();
    save_->setEnabled(presenter_.canSave());
    // adjustSize lets the sheet's height follow the error label and the redirect parts as they
    // appear or vanish; the width stays fixed at 400.
    adjustSize();
}

void GroupSettingsSheet::save() {
    // Returns early unless the presenter reports the draft as savable, so presenter_.save is only
    // reached with a draft that passed canSave.
    if (!presenter_.canSave()) {
        return;
    }
    // A failed save keeps the sheet open and refreshes it, so whatever the presenter changed while
    // failing becomes visible.
    if (presenter_.save(context_.rules)) {
        accept();
    } else {
        refresh();
    }
}

} // namespace kivo
