#include "platform/linux/wayland/GnomeInputSources.h"

namespace kivo {

std::string gnomeTypingLayout(const std::vector<std::string>& recentSources,
                              const std::vector<std::string>& sources,
                              const std::function<std::string(const std::string& engine)>& engineLayout) {
    const auto& current = recentSources.size() >= 2 ? recentSources : sources;
    if (current.size() >= 2 && current[0] == "ibus") {
        if (auto own = engineLayout(current[1]); !own.empty()) {
            return own;
        }
    }
    for (const auto* list : {&recentSources, &sources}) {
        for (std::size_t i = 0; i + 1 < list->size(); i += 2) {
            if ((*list)[i] == "xkb") {
                return (*list)[i + 1];
            }
        }
    }
    return "us";
}

} // namespace kivo
