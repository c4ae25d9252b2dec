#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

namespace kivo {

// One PackageKit transaction on the system bus: created, given its hints, asked for one method and
// followed until PackageKit says it finished, or until the deadline, when it is cancelled. `finished`
// comes exactly once, never inside `start`.
class PackageKitTransaction : public QObject {
    Q_OBJECT

public:
    // PackageKit's exit codes and the error codes Kivo tells apart.
    static constexpr uint kExitSuccess = 1;
    static constexpr uint kExitCancelled = 3;
    static constexpr uint kErrorNoNetwork = 2;
    static constexpr uint kErrorNotAuthorized = 48;

    struct Outcome {
        bool succeeded = false;
        bool timedOut = false;
        // PackageKit's error code, or none when the failure was on the bus (`busError` says which).
        int errorCode = -1;
        QString busError;
        QString details;
        // Package ids (`name;version;arch;data`) the transaction reported.
        QStringList packages;
    };

    PackageKitTransaction(QDBusConnection bus, QString method, QVariantList arguments, int deadlineMs,
                          QObject* parent = nullptr);

    void start();
    // Stops following it and asks PackageKit to cancel it; `finished` still comes.
    void cancel();

signals:
    void finished(const kivo::PackageKitTransaction::Outcome& outcome);

private slots:
    void onPackage(uint info, const QString& packageId, const QString& summary);
    void onErrorCode(uint code, const QString& details);
    void onFinished(uint exit, uint runtime);

private:
    void created(const QString& path);
    void callMethod();
    void finish(Outcome outcome);
    void failOnBus(const QString& name, const QString& message);

    QDBusConnection bus_;
    QString method_;
    QVariantList arguments_;
    QString path_;
    QTimer deadline_;
    Outcome outcome_;
    bool done_ = false;
};

} // namespace kivo
