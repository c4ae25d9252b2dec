#pragma once

namespace kivo {

class KivoUpdaterDelegate;
class KivoUserDriverDelegate;
class UpdateSession;

// The software-update machinery. Once started it calls the two delegates, on the main thread, as an
// update check, download, extraction and install go along.
class UpdateDriver {
public:
    virtual ~UpdateDriver() = default;

    virtual void start(KivoUpdaterDelegate& updaterDelegate, KivoUserDriverDelegate& userDriverDelegate) = 0;
    // Whether a check can be offered to the user now.
    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
    // The run the update window follows, for a driver whose window Kivo draws itself; null for one that
    // brings its own interface or none.
    virtual UpdateSession* session() { return nullptr; }
};

} // namespace kivo
