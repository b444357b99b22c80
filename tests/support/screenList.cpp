#include "screenList.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace zorvel_test {

std::set<std::string> registeredScreens(const std::filesystem::path& sourceDir) {
    const auto file = sourceDir / "src" / "scenes" / "registry.cpp";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();

    // Every call has to yield a name of its own: a registration written in a way this reader does
    // not follow (or a name registered twice) is an error, never a screen quietly left unchecked.
    const std::regex call(R"(registerScene\s*\()");
    const std::regex named(R"(registerScene\s*\(\s*\"([A-Za-z0-9_]+)\")");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), named); it != std::sregex_iterator();
         ++it)
        names.insert((*it)[1].str());
    const auto calls = static_cast<size_t>(
        std::distance(std::sregex_iterator(source.begin(), source.end(), call), std::sregex_iterator()));
    if (names.empty() || calls != names.size())
        throw std::runtime_error(file.string() + ": " + std::to_string(calls) + " registerScene calls, " +
                                 std::to_string(names.size()) + " distinct names read");
    return names;
}

}  // namespace zorvel_test
