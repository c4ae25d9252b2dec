/*
 * Checks which counts of remaining seconds CountdownAnnouncement marks for announcement.
 */
#include "app/shield/CountdownAnnouncement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kivo {
namespace {

// Positive multiples of ten are announced, as is every count from 5 down to 1, so 600 and 20 are
// announced but 599 and 6 are not. Zero, negatives and the minimum 64-bit value never are.
TEST(CountdownAnnouncement, EveryTenSecondsAndEachOfTheLastFive) {
    const struct {
        std::int64_t remaining;
        bool announced;
    } rows[] = {{600, true}, {599, false}, {30, true},
                {21, false}, {20, true},   {11, false},
                {10, true},  {9, false},   {6, false},
                {5, true},   {4, true},    {1, true},
                {0, false},  {-10, false}, {std::numeric_limits<std::int64_t>::min(), false}};
    for (const auto& row : rows)
        EXPECT_EQ(CountdownAnnouncement::isAnnounced(row.remaining), row.announced) << row.remaining;
}

} // namespace
} // namespace kivo
