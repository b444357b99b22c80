#pragma once
// Whole numbers read from JSON (files on disk, scene parameters, saved states, driver records)
// as C++ integers. A value that is not a whole number, or does not fit the type, is refused
// instead of being converted: a double past the range of int is undefined behaviour, and a
// silently wrapped 4294967297 would read as 1. Whole numbers written with a fraction part of
// zero ("1.0") count as whole.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace json_number {

template <typename T>
std::optional<T> whole(const nlohmann::json& j) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max()))
                return std::nullopt;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(Limits::max()))
                return std::nullopt;
        }
        return static_cast<T>(v);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
        // The bounds are powers of two, so both compare exactly as doubles.
        const double below = static_cast<double>(Limits::min());
        const double above = std::ldexp(1.0, Limits::digits);
        if (d < below || d >= above) return std::nullopt;
        return static_cast<T>(d);
    }
    return std::nullopt;
}

// The member `key` of an object as a whole number, or nothing when it is missing or unfit.
template <typename T>
std::optional<T> member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    return whole<T>(*it);
}

}  // namespace json_number
