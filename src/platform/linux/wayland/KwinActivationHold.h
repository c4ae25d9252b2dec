#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QTemporaryFile;

namespace kivo {

// KWin activates a window asked for by a task manager, Alt+Tab or a window opening, and the keyboard goes
// with the activation even from a layer surface that asked for it exclusively. While held, a small KWin
// script (loaded through KWin's scripting interface on the session bus) gives every such activation back
// to one of this process's overlay layer surfaces, inside KWin and before KWin reads the next key. It never
// takes the keyboard from a lock screen, and does nothing once this process's surfaces are gone.
class KwinActivationHold : public QObject {
    Q_OBJECT
public:
    // None when KWin's scripting interface is not on the session bus, or the KWin is not one the script
    // knows.
    static std::unique_ptr<KwinActivationHold> connect(QObject* parent = nullptr);
    // The KWin version its support information names, when the script knows that KWin; empty otherwise.
    static QString supportedVersion(const QString& supportInformation);
    ~KwinActivationHold() override;

    // Loads the script (true) or unloads it (false). Each call goes out at once without waiting for KWin;
    // a KWin that does not answer leaves the activations as they are.
    void hold(bool held);
    // True once KWin runs the script asked for last.
    bool isRunning() const { return running_; }

private:
    explicit KwinActivationHold(QObject* parent);
    void unload();
    void run(int id, int generation, bool newerPath);

    std::unique_ptr<QTemporaryFile> file_;
    bool held_ = false;
    bool running_ = false;
    // Counts the loads asked for, so that a late answer to an earlier one starts nothing.
    int generation_ = 0;
};

} // namespace kivo
