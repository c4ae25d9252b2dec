#pragma once

#include <cstdint>

namespace kivo {

// When a screen reader is told of the time the shield's countdown has left: at a pace a listener can
// follow, every ten seconds and each of the last five, not at every tick.
namespace CountdownAnnouncement {

bool isAnnounced(std::int64_t remainingSeconds);

} // namespace CountdownAnnouncement
} // namespace kivo
