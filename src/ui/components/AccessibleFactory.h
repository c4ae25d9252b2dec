#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QPair>
#include <QWidget>

namespace kivo {

// Kivo's own accessible interfaces, each served for the widgets of one class.
namespace AccessibleFactory {

template <class Widget, class Interface>
QAccessibleInterface* make(const QString& className, QObject* object) {
    // Qt asks with each class name from the object's own up: only the exact class is answered here.
    if (className == QLatin1String(Widget::staticMetaObject.className()) && object && object->isWidgetType())
        if (auto* widget = qobject_cast<Widget*>(object))
            return new Interface(widget);
    return nullptr;
}

// Serves `Interface` to assistive technology for every `Widget` from now on; once per application
// object, after it: later calls leave it.
template <class Widget, class Interface> void serve() {
    static const bool served = [] {
        QAccessible::installFactory(&make<Widget, Interface>);
        return true;
    }();
    Q_UNUSED(served);
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// `relations` with `other` added as `relation`, where `match` asks for that relation and `other` is there.
inline Relations withRelation(Relations relations, QAccessible::Relation match, QWidget* other,
                              QAccessible::Relation relation) {
    if (other && (match & relation))
        if (QAccessibleInterface* related = QAccessible::queryAccessibleInterface(other))
            relations.append({related, relation});
    return relations;
}

} // namespace AccessibleFactory
} // namespace kivo
