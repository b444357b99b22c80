#pragma once
// A decimal number read from text the way std::from_chars reads it: the whole text, no leading
// space or plus sign, no hexadecimal. Where the C++ library lacks from_chars for floating point
// (the browser build's), strtod reads it under the same rules.

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

inline bool parseDecimal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
#else
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.find_first_of("xX\n\r\f\v") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
#endif
}

}  // namespace engine
