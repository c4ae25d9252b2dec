#include "ui/components/SpokenWidgets.h"

#include "ui/components/AccessibleFactory.h"
#include "ui/components/DeferredCall.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QStackedWidget>

namespace kivo::SpokenWidgets {
namespace {

// A combo box read as its current text: a reader takes a combo box's text as its value. The popup list
// is a window of its own and answers for itself while it is open.
class ComboBoxInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return current();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    // The text: the current choice, read-only.
    QString text(int start, int end) const override { return current().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(current().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    QString current() const { return box()->currentText(); }
};

class StackInterface : public QAccessibleWidget {
public:
    explicit StackInterface(QStackedWidget* stack) : QAccessibleWidget(stack, QAccessible::Grouping) {}
};

// Qt announces a row as focused only when the current row changes: entering the list again says nothing
// of where it stands. Once the view's own focus has been announced, its current row is announced too.
class CurrentRowOnFocus : public QObject {
public:
    explicit CurrentRowOnFocus(QAbstractItemView* view) : QObject(view), view_(view) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            announceLater_.request();
        return false;
    }

private:
    void announce() {
        const QModelIndex current = view_->currentIndex();
        if (!QAccessible::isActive() || !view_->hasFocus() || !current.isValid())
            return;
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view_);
        QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
        QAccessibleInterface* cell = table ? table->cellAt(current.row(), current.column()) : nullptr;
        if (!cell)
            return;
        QAccessibleEvent focus(view_, QAccessible::Focus);
        focus.setChild(list->indexOfChild(cell));
        QAccessible::updateAccessibility(&focus);
    }

    QAbstractItemView* view_;
    // After Qt's own announcement of the view, which follows the focus-in event.
    DeferredCall announceLater_{this, [this] { announce(); }};
};

} // namespace

void install() {
    AccessibleFactory::serve<QComboBox, ComboBoxInterface>();
    AccessibleFactory::serve<QStackedWidget, StackInterface>();
}

void speakCurrentRowOnFocus(QAbstractItemView* view) {
    new CurrentRowOnFocus(view);
}

} // namespace kivo::SpokenWidgets
