/*
 * Stores named numbers in two maps, one writable and one constant. A name is in at most one of
 * them: protecting it takes it out of the writable map, and later writes to it throw.
 */
#include "platform/globals.h"

#include <cstdio>

namespace engine {

std::string formatNumber(double value) {
    char buf[64];
    // Rounding to 14 digits hides binary noise: 0.1 + 0.2 prints as 0.3.
    std::snprintf(buf, sizeof buf, "%.14g", value);
    return buf;
}

namespace {
[[noreturn]] void overwrite(const std::string& name, const std::string& value) {
    throw ProtectedConstantError("attempting to overwrite constant " + name + " to " + value);
}
}  // namespace

void Globals::protect(const std::string& name, double value) {
    // After set("a", 3), protect("a", 5) registers 3.
    if (auto it = ordinary_.find(name); it != ordinary_.end()) {
        value = it->second;
        ordinary_.erase(it);
    }
    auto p = protected_.find(name);
    if (p != protected_.end()) {
        // Same value: nothing changes. Anything else would rewrite a constant.
        if (p->second == value) return;
        overwrite(name, formatNumber(value));
    }
    protected_[name] = value;
}

void Globals::set(const std::string& name, double value) {
    // The check comes before the write, so a throw leaves both maps as they were.
    if (protected_.count(name)) overwrite(name, formatNumber(value));
    ordinary_[name] = value;
}

void Globals::unset(const std::string& name) {
    // Throws even though nothing would be erased: a constant has no ordinary entry.
    if (protected_.count(name)) overwrite(name, "nil");
    ordinary_.erase(name);
}

std::optional<double> Globals::get(const std::string& name) const {
    if (auto it = ordinary_.find(name); it != ordinary_.end()) return it->second;
    if (auto it = protected_.find(name); it != protected_.end()) return it->second;
    return std::nullopt;
}

bool Globals::isProtected(const std::string& name) const {
    return protected_.count(name) > 0;
}

void Globals::clear() {
    ordinary_.clear();
    protected_.clear();
}

Globals& globals() {
    // Never destroyed, like the other engine services (see scenes()).
    static Globals& g = *new Globals;
    return g;
}

}  // namespace engine
