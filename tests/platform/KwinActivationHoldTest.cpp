/*
 * Checks that supportedVersion takes the KWin version from KWin's support information and returns
 * it only for the versions its script handles. In these cases that is 5.27.x; other versions, a Qt
 * version line and empty text all give "".
 */
#include "platform/linux/wayland/KwinActivationHold.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

TEST(KwinActivationHold, HoldsOnlyOnTheKwinItsScriptKnows) {
    const struct {
        const char* information;
        const char* version;
    } cases[] = {
        {"Version\n=======\nKWin version: 5.27.5\nQt Version: 5.15.8\n", "5.27.5"},
        {"KWin version: 5.27.11\n", "5.27.11"},
        {"KWin version: 5.24.7\n", ""},
        {"KWin version: 6.0.3\n", ""},
        {"Qt Version: 5.27.5\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KwinActivationHold::supportedVersion(QString::fromUtf8(c.information)).toStdString(),
                  c.version)
            << c.information;
    }
}

} // namespace
} // namespace kivo
