/*
 * Lets the user reorder the rule groups by dragging rows, while the rule store stays the source of
 * the order. A drop first moves rows inside the list widget. The rowsMoved handler then turns the
 * moved range into a set of indices, asks GroupOrder::moved for the new order and writes it to the
 * store. The store's groupsChanged signal schedules reload(), which rebuilds every row from the
 * store's groups on a later event-loop pass.
 */
#include "ui/rules/GroupReorderSheet.h"

#include "app/language/LocalizedStrings.h"
#include "app/rules/BlockRuleStore.h"
#include "app/rules/GroupOrder.h"
#include "ui/components/SpokenWidgets.h"
#include "ui/screens/ScreenContext.h"
#include "ui/screens/ScreenWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kivo {

GroupReorderSheet::GroupReorderSheet(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setWindowModality(Qt::WindowModal);
    ScreenWidgets::closeWithWindow(this);
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    setWindowTitle(context.text(Strings::GroupReorder::title()));
    setAccessibleName(windowTitle());
    column->addWidget(ScreenWidgets::headline(windowTitle(), this));
    list_ = new QListWidget(this);
    list_->setAccessibleName(windowTitle());
    SpokenWidgets::speakCurrentRowOnFocus(list_);
    // InternalMove with MoveAction makes a drag reorder rows within this list instead of copying
    // them.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setDefaultDropAction(Qt::MoveAction);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(list_);
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    auto* done = new QPushButton(context.text(Strings::Common::done()), this);
    done->setDefault(true);
    footer->addWidget(done);
    column->addLayout(footer);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // The moved rows are start..end and row is where they land. For example, dragging row 3 to the
    // top gives start = end = 3 and row = 0, so moveGroups receives {3} and 0.
    connect(list_->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                std::set<std::size_t> source;
                for (int i = start; i <= end; ++i) {
                    source.insert(static_cast<std::size_t>(i));
                }
                moveGroups(source, static_cast<std::size_t>(row));
            });
    // The list follows the store; the reload waits for the drop that caused it to finish.
    connect(&context.rules, &BlockRuleStore::groupsChanged, this, [this] {
        // Several groupsChanged signals that arrive before the timer fires share one reload. The
        // flag is cleared just before reload() runs, so a later change schedules a new one.
        if (!reloadPending_) {
            reloadPending_ = true;
            QTimer::singleShot(0, this, [this] {
                reloadPending_ = false;
                reload();
            });
        }
    });
    reload();
}

void GroupReorderSheet::moveGroups(const std::set<std::size_t>& source, std::size_t destination) {
    context_.rules.setGroups(GroupOrder::moved(context_.rules.groups(), source, destination));
}

void GroupReorderSheet::reload() {
    // The list is emptied and rebuilt from the store, so whatever order the drop left in the
    // widget is replaced by the store's order.
    list_->clear();
    for (const auto& group : context_.rules.groups()) {
        const QString name = ScreenWidgets::fromStd(group.name);
        auto* item = new QListWidgetItem(QStringLiteral("\u2261  ") + name, list_);
        // Sighted users see the handle mark before the name, while assistive tools read the
        // dragHandle text built from the same name.
        item->setData(Qt::AccessibleTextRole, context_.text(Strings::GroupReorder::A11y::dragHandle(name)));
    }
    // The height is set again on each reload from the group count, so it changes when groups are
    // added or removed.
    list_->setFixedHeight(GroupOrder::listHeight(context_.rules.groups().size()));
}

} // namespace kivo
