#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kivo {

// The keyboard layout mutter types through, as "layout+variant", for GNOME's input sources given as the
// pairs of type and name its settings keep ("xkb", "de", "ibus", "hangul", ...), most recently used first.
// The current source is the first most recently used one, else the first configured one. A keyboard source
// is its own layout; an input method's source has the layout its engine brings (`engineLayout`: empty for
// one that brings none), else it keeps that of the keyboard source used before it: the first keyboard
// source among the most recently used, else among the configured ones; else US.
std::string gnomeTypingLayout(const std::vector<std::string>& recentSources,
                              const std::vector<std::string>& sources,
                              const std::function<std::string(const std::string& engine)>& engineLayout);

} // namespace kivo
