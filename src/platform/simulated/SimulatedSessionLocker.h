#pragma once

#include "app/shield/SessionLocker.h"

namespace kivo {

// Counts the locks asked of the login manager.
class SimulatedSessionLocker final : public SessionLocker {
public:
    void lockSession() override { ++locks_; }
    int locks() const { return locks_; }

private:
    int locks_ = 0;
};

} // namespace kivo
