#pragma once
// Game-wide named values: write-protected constants with ordinary globals beside them. Reading a
// name that has no ordinary value falls back to the constants, so a constant reads like any other
// global; assigning a protected name throws ProtectedConstantError with the text
// "attempting to overwrite constant <name> to <value>", the value printed as the game prints
// numbers ("1", "0.5", "1e+20").

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

class ProtectedConstantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Globals {
public:
    // Registers `name` as a constant. An ordinary global of that name moves into the registry
    // with its value (and `value` is ignored); otherwise `value` is registered. Protecting a
    // constant again with another value counts as an overwrite and throws.
    void protect(const std::string& name, double value);
    void set(const std::string& name, double value);  // throws for a protected name
    // Removes an ordinary global; throws (printing the value as "nil") for a protected name.
    void unset(const std::string& name);
    std::optional<double> get(const std::string& name) const;  // ordinary first, then protected
    bool isProtected(const std::string& name) const;
    void clear();

private:
    std::map<std::string, double> ordinary_;
    std::map<std::string, double> protected_;
};
Globals& globals();

// A number as the game's messages print it: up to 14 significant digits, no trailing zeros.
std::string formatNumber(double value);

}  // namespace engine
