#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace kivo::test {

// Activates an IBus engine's property (an input mode, "InputMode.Hiragana"), as the panel does when the
// user picks a menu item: on the one engine object there is on the daemon's bus `connection`.
inline bool activateIBusEngineProperty(QDBusConnection connection, const QString& key, unsigned state) {
    const auto names = connection.call(QDBusMessage::createMethodCall(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames"));
    for (const QString& name : names.arguments().value(0).toStringList()) {
        if (name.startsWith(':') || name == "org.freedesktop.DBus" || name == "org.freedesktop.IBus") {
            continue;
        }
        const auto xml = connection.call(QDBusMessage::createMethodCall(
            name, "/org/freedesktop/IBus/Engine", "org.freedesktop.DBus.Introspectable", "Introspect"));
        QXmlStreamReader reader(xml.arguments().value(0).toString());
        while (!reader.atEnd()) {
            reader.readNext();
            const auto node = reader.attributes().value("name").toString();
            if (reader.isStartElement() && reader.name() == QLatin1String("node") && !node.isEmpty()) {
                auto call = QDBusMessage::createMethodCall(name, "/org/freedesktop/IBus/Engine/" + node,
                                                           "org.freedesktop.IBus.Engine", "PropertyActivate");
                call << key << state;
                return connection.call(call).type() == QDBusMessage::ReplyMessage;
            }
        }
    }
    return false;
}

} // namespace kivo::test
