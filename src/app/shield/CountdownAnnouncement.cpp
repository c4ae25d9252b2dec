/*
 * Announces seconds one to five and every multiple of ten, e.g. 30 and 3 but not 25; zero or less
 * never.
 */
#include "app/shield/CountdownAnnouncement.h"

namespace kivo::CountdownAnnouncement {

bool isAnnounced(std::int64_t remainingSeconds) {
    if (remainingSeconds <= 0)
        return false;
    return remainingSeconds <= 5 || remainingSeconds % 10 == 0;
}

} // namespace kivo::CountdownAnnouncement
