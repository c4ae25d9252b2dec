/*
 * Lists the store's brightness triggers as rows and opens a sheet to add or edit one. refresh
 * hands RowList::sync the trigger ids as keys, a factory that builds a TriggerRow and a callback
 * that presents a trigger into its row. Store changes reach refresh only through scheduleRefresh,
 * which defers it through refreshLater_. Rows keep only a trigger id and look the trigger up in
 * the store again on each click, so no row holds a pointer into the store's list between events.
 */
#include "ui/brightness/BrightnessTriggerPage.h"

#include "app/brightness/BrightnessController.h"
#include "app/brightness/BrightnessTriggerRows.h"
#include "app/brightness/BrightnessTriggerStore.h"
#include "app/language/LocalizedStrings.h"
#include "ui/brightness/BrightnessTriggerSheet.h"
#include "ui/components/RowList.h"
#include "ui/rules/ClickableRow.h"
#include "ui/screens/ScreenContext.h"
#include "ui/screens/ScreenWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kivo {

using namespace ScreenWidgets;

namespace {

// One trigger: its switch, name, levels, time and apply-now button; the row itself opens the trigger.
class TriggerRow : public ClickableRow {
public:
    // Each handler finds the trigger again by id, because the store's list can change between
    // clicks.
    TriggerRow(const ScreenContext& context, const Uuid& id, std::function<void()> open, QWidget* parent)
        : ClickableRow(std::move(open), parent), context_(context) {
        namespace D = Strings::Display;
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(6, 4, 6, 4);
        toggle_ = makeSwitch(this);
        line->addWidget(toggle_);
        auto* text = new QVBoxLayout;
        auto* nameLine = new QHBoxLayout;
        nameLine->setSpacing(4);
        name_ = plainLabel(QString(), this);
        nameLine->addWidget(name_);
        power_ = captionLabel(QStringLiteral("\u23FB"), this);
        power_->setToolTip(context.text(D::Help::appliesOnWake()));
        power_->setAccessibleName(power_->toolTip());
        nameLine->addWidget(power_);
        nameLine->addStretch();
        text->addLayout(nameLine);
        summary_ = captionLabel(QString(), this);
        text->addWidget(summary_);
        line->addLayout(text, 1);
        time_ = captionLabel(QString(), this);
        line->addWidget(time_);
        apply_ = new QToolButton(this);
        apply_->setText(QStringLiteral("\u21BB"));
        apply_->setAutoRaise(true);
        apply_->setToolTip(context.text(D::Help::applyNow()));
        line->addWidget(apply_);
        // After the store is asked to change the trigger, the switch is reset from the stored
        // value, so a change the store does not take springs back. If the trigger is gone, the
        // switch stays as clicked.
        connect(toggle_, &QCheckBox::clicked, this, [this, id](bool on) {
            BrightnessTriggerRows::setTriggerEnabled(context_.triggers, context_.brightness, id, on);
            if (const BrightnessTrigger* t = find(id)) {
                toggle_->setChecked(t->isEnabled());
            }
        });
        connect(apply_, &QToolButton::clicked, this, [this, id] {
            // A trigger deleted in the meantime is skipped silently.
            if (const BrightnessTrigger* t = find(id)) {
                context_.brightness.applyNow(*t);
            }
        });
    }

    void present(const BrightnessTrigger& trigger) {
        // An empty name shows the localized untitled text. The same title also names the switch
        // and the apply button below.
        const QString title =
            trigger.name().empty() ? context_.text(Strings::Display::untitled()) : fromStd(trigger.name());
        const QString time = fromStd(trigger.formattedTime());
        // A screen reader hears what the row opens; the switch and the button say whose they are.
        setAccessibleName(title + QLatin1Char(' ') + time);
        toggle_->setAccessibleName(title);
        toggle_->setChecked(trigger.isEnabled());
        apply_->setAccessibleName(context_.text(Strings::Display::A11y::applyTriggerNow(title)));
        name_->setText(title);
        // The wake marker shows only for triggers that apply on wake.
        power_->setVisible(trigger.appliesOnWake());
        summary_->setText(fromStd(BrightnessTriggerRows::brightnessSummary(trigger)));
        // With no per-display brightness the summary line is hidden, though its text is still set.
        summary_->setVisible(!trigger.displayBrightness().empty());
        time_->setText(time);
    }

private:
    // A linear search by id. The pointer points into the store's current list and is valid only
    // until the store changes, so callers use it at once.
    const BrightnessTrigger* find(const Uuid& id) const {
        for (const auto& t : context_.triggers.triggers()) {
            if (t.id() == id) {
                return &t;
            }
        }
        return nullptr;
    }

    const ScreenContext& context_;
    QCheckBox* toggle_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* power_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* time_ = nullptr;
    QToolButton* apply_ = nullptr;
};

} // namespace

BrightnessTriggerPage::BrightnessTriggerPage(const ScreenContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    namespace D = Strings::Display;
    auto* column = new QVBoxLayout(this);
    QHBoxLayout* toolbar = titleBar(context.text(Strings::Sidebar::display()), this);
    auto* add = new QPushButton(QStringLiteral("+ ") + context.text(Strings::Common::add()), this);
    add->setAccessibleName(context.text(Strings::Display::A11y::addTrigger()));
    toolbar->addWidget(add);
    column->addLayout(toolbar);
    connect(add, &QPushButton::clicked, this, [this] { openAddSheet(); });
    const RowList::Scrolled scrolled = RowList::inScrollArea(add, add, this);
    rows_ = scrolled.list;
    // The empty-state text sits in the scroll area's content after the rows and shows only while
    // the store has no trigger.
    empty_ =
        plainLabel(context.text(D::emptyTitle()) + QLatin1Char('\n') + context.text(D::emptyDescription()),
                   scrolled.scroll->widget());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    scrolled.column->addWidget(empty_);
    scrolled.column->addStretch();
    column->addWidget(scrolled.scroll, 1);
    // The store's signal only schedules a refresh, so the rows are not rebuilt inside the store's
    // own notification.
    connect(&context.triggers, &BrightnessTriggerStore::triggersChanged, this,
            &BrightnessTriggerPage::scheduleRefresh);
    // The first refresh runs at once so the page is filled before it is shown.
    refresh();
}

void BrightnessTriggerPage::scheduleRefresh() {
    refreshLater_.request();
}

void BrightnessTriggerPage::refresh() {
    const auto& triggers = context_.triggers.triggers();
    // The keys are the ids as strings, in store order. For example, three triggers give three
    // keys, and sync gets the rows in that order.
    std::vector<std::string> keys;
    keys.reserve(triggers.size());
    for (const BrightnessTrigger& trigger : triggers) {
        keys.push_back(trigger.id().toString());
    }
    rows_->sync(
        keys,
        [&](std::size_t i) -> QWidget* {
            const Uuid id = triggers[i].id();
            return new TriggerRow(
                context_, id, [this, id] { openEditSheet(id); }, rows_);
        },
        [&](std::size_t i, QWidget* row) { static_cast<TriggerRow*>(row)->present(triggers[i]); });
    empty_->setVisible(triggers.empty());
}

QDialog* BrightnessTriggerPage::openAddSheet() {
    // No trigger passed means the sheet creates a new one.
    auto* sheet = new BrightnessTriggerSheet(context_, std::nullopt, this);
    // The sheet deletes itself when closed. open() shows it window-modal and returns at once, so
    // the pointer is valid only until the user closes it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

QDialog* BrightnessTriggerPage::openEditSheet(const Uuid& id) {
    for (const auto& t : context_.triggers.triggers()) {
        if (t.id() == id) {
            // The sheet gets the trigger found by id. An id no longer in the store opens nothing
            // and returns nullptr.
            auto* sheet = new BrightnessTriggerSheet(context_, t, this);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
            return sheet;
        }
    }
    return nullptr;
}

} // namespace kivo
