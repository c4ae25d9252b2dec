#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kivo {

// The strings a GSettings key holds (a string, a list of them, or a list of pairs of them, each pair's in
// order), read from the user's settings with the schema's default where the user set none. None where the
// schema or the key is not installed.
std::optional<std::vector<std::string>> gsettingsStrings(const char* schema, const char* key);

} // namespace kivo
