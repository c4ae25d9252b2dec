#pragma once

namespace kivo {

// Asks the login manager to lock the user's session, as `loginctl lock-session` does: every desktop's
// screen locker follows that news. Returns at once; a failure is only logged.
class SessionLocker {
public:
    virtual ~SessionLocker() = default;
    virtual void lockSession() = 0;
};

} // namespace kivo
