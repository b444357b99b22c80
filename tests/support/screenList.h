#pragma once
// Every screen of the game: the scenes and overlays its registry registers by name (the tutorial
// bubbles help1..help6 among them), read from the registry's source, so that a check over the
// screenshot tour or the journeys learns of a new screen the day it is registered.

#include <filesystem>
#include <set>
#include <string>

namespace zorvel_test {

// The names registered in src/scenes/registry.cpp under `sourceDir`; throws std::runtime_error
// when the file cannot be read or a registration cannot be read as one.
std::set<std::string> registeredScreens(const std::filesystem::path& sourceDir);

}  // namespace zorvel_test
