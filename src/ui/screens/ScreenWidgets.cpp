/*
 * Builds the small widgets and behaviours the screens share: plain-text labels, captions, hidden
 * error labels, title rows, switches and sheet footers. Some helpers attach a QObject parented to
 * a widget (FieldNotes, TextBinding, WindowHideWatcher), so each lives exactly as long as that
 * widget and works through event filters and signals. showError passes the shown text to
 * noteFieldError through the label's buddy, and noteFieldError finds the FieldNotes among that
 * field's children. A field's errors therefore reach a screen reader only after describeField has
 * been called on it.
 */
#include "ui/screens/ScreenWidgets.h"

#include "app/language/LocalizedStrings.h"
#include "ui/components/DeleteConfirmation.h"
#include "ui/components/SpokenNotice.h"
#include "ui/screens/ScreenContext.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kivo::ScreenWidgets {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

std::string toStd(const QString& s) {
    return s.toStdString();
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    QFont font = label->font();
    // For example, a 10-point font becomes 8.5 points.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QLabel* errorLabel(QWidget* parent) {
    QLabel* label = captionLabel(QString(), parent);
    label->setStyleSheet(QStringLiteral("color: #d11;"));
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showError(QLabel* label, const ScreenContext& context,
               const std::optional<BlockRuleValidator::ValidationError>& error) {
    // With no error the text is empty, so the label hides and the field's notes are cleared.
    const QString text = error ? context.text(Strings::Validation::message(*error)) : QString();
    label->setText(text);
    label->setVisible(error.has_value());
    // The buddy is set by describeField; a label without one updates only itself.
    if (QWidget* field = label->buddy())
        noteFieldError(field, text);
}

namespace {

// Keeps a field's accessible description on its current error, or on its counter's text when there
// is no error. It is parented to the field, so it is deleted with it.
class FieldNotes : public QObject {
public:
    FieldNotes(QLineEdit* field, QLabel* counter)
        : QObject(field), field_(field), counter_(counter), notice_(new SpokenNotice(field)) {
        field->installEventFilter(this);
    }

    void noteError(const QString& error) {
        // Repeated validations with the same message neither rewrite the description nor speak it
        // again.
        if (error == error_)
            return;
        error_ = error;
        // A cleared error is not replaced by the counter while the user types: a reader would speak it.
        field_->setAccessibleDescription(!error.isEmpty() || field_->hasFocus() ? error : counterText());
        notice_->say(error);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Before the focus is announced, which reads the description with the field.
        if (event->type() == QEvent::FocusIn && error_.isEmpty())
            field_->setAccessibleDescription(counterText());
        // Returning false lets the focus event reach the field unchanged.
        return false;
    }

private:
    QString counterText() const { return counter_ ? counter_->text() : QString(); }

    QLineEdit* field_;
    // A QPointer, so a counter deleted before the field reads as empty text.
    QPointer<QLabel> counter_;
    SpokenNotice* notice_;
    QString error_;
};

} // namespace

void describeField(QLineEdit* field, QLabel* counter, QLabel* error) {
    for (QLabel* label : {counter, error}) {
        if (label)
            label->setBuddy(field);
    }
    // No reference is kept: noteFieldError finds this object by scanning the field's children.
    new FieldNotes(field, counter);
}

void noteFieldError(QWidget* field, const QString& error) {
    // Only direct children are scanned, so a field without describeField ignores errors.
    for (QObject* child : field->children()) {
        if (auto* notes = dynamic_cast<FieldNotes*>(child))
            notes->noteError(error);
    }
}

QLabel* headline(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

QHBoxLayout* titleBar(const QString& title, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(headline(title, parent));
    row->addStretch();
    return row;
}

void labelField(QLabel* label, QWidget* field) {
    label->setBuddy(field);
    // Named outright: a field's notes (counter, error) are its buddies too.
    field->setAccessibleName(label->text());
    if (auto* choices = qobject_cast<QComboBox*>(field)) {
        // The popup list is named too, so the opened list is announced under the same label.
        choices->view()->setAccessibleName(label->text());
    }
}

QCheckBox* makeSwitch(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    // StrongFocus lets the box take focus by both Tab and click.
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

namespace {

// Hands each user edit to the working state and shows what it kept (a limit counts user-perceived
// characters, which QLineEdit's own maximum cannot). The cursor stays where the user was typing, and an
// input method's open composition is never cut into: the field catches up once it is committed.
class TextBinding : public QObject {
public:
    TextBinding(QLineEdit* edit, std::function<std::string(const QString&)> apply)
        : QObject(edit), edit_(edit), apply_(std::move(apply)) {
        edit->installEventFilter(this);
        // textEdited fires only for user edits, never for setText, so the setText in take does not
        // re-enter it.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { take(text); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::InputMethod) {
            const bool wasComposing = composing_;
            // A non-empty preedit string means a composition is still open.
            composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
            // The commit lands after this filter returns; look again once the field holds it.
            if (wasComposing && !composing_) {
                QMetaObject::invokeMethod(
                    this, [this] { take(edit_->text()); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void take(const QString& text) {
        const QString kept = fromStd(apply_(text));
        // Nothing is written back while composing; the queued take after the commit brings the
        // field up to date.
        if (kept == text || composing_) {
            return;
        }
        // The cursor is clamped to the kept text. For example, typing at position 12 when apply
        // keeps 10 characters leaves the cursor at 10.
        const int cursor = std::min(edit_->cursorPosition(), static_cast<int>(kept.size()));
        edit_->setText(kept);
        edit_->setCursorPosition(cursor);
    }

    QLineEdit* edit_;
    std::function<std::string(const QString&)> apply_;
    bool composing_ = false;
};

} // namespace

void bindText(QLineEdit* edit, const std::function<std::string(const QString&)>& apply) {
    new TextBinding(edit, apply);
}

namespace {

class WindowHideWatcher : public QObject {
public:
    WindowHideWatcher(QDialog* sheet, QWidget* window) : QObject(sheet), sheet_(sheet) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A spontaneous hide is the window being minimised: the sheet stays as it is until restored.
        if (event->type() == QEvent::Hide && !event->spontaneous() && sheet_ && sheet_->isVisible() &&
            watched != sheet_) {
            // reject ends the sheet the same way Cancel does. The watched != sheet_ test ignores a
            // hide of the sheet itself.
            sheet_->reject();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A QPointer, so a sheet that is already gone is never touched.
    QPointer<QDialog> sheet_;
};

} // namespace

void closeWithWindow(QDialog* sheet) {
    if (QWidget* parent = sheet->parentWidget()) {
        // The watcher is parented to the sheet, so it stops filtering the window once the sheet is
        // destroyed.
        new WindowHideWatcher(sheet, parent->window());
    }
}

SheetFooter addSheetFooter(QDialog* sheet, QVBoxLayout* column, const ScreenContext& context, bool editing,
                           std::optional<SheetDelete> remove) {
    namespace C = Strings::Common;
    SheetFooter footer;
    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(context.text(C::cancel()), sheet);
    cancel->setAutoDefault(false);
    row->addWidget(cancel);
    row->addStretch();
    if (remove) {
        footer.remove = new QPushButton(context.text(C::delete_()), sheet);
        footer.remove->setAutoDefault(false);
        row->addWidget(footer.remove);
        QObject::connect(footer.remove, &QPushButton::clicked, sheet,
                         [sheet, context = &context, remove = std::move(*remove)] {
                             DeleteConfirmation::ask(sheet, context->localizer, context->language.current(),
                                                     context->text(remove.title),
                                                     context->text(remove.message),
                                                     [sheet, run = remove.run] {
                                                         run();
                                                         // Accepting only after run closes the sheet once the
                                                         // delete is done. The sheet stays open if the user
                                                         // declines.
                                                         sheet->accept();
                                                     });
                         });
    }
    footer.save = new QPushButton(context.text(editing ? C::save() : C::add()), sheet);
    // Cancel and Delete have autoDefault turned off, so Return goes to this button even while they
    // have focus.
    footer.save->setDefault(true);
    row->addWidget(footer.save);
    column->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    return footer;
}

} // namespace kivo::ScreenWidgets
