#pragma once
// Settings writes that say whether they landed.

#include <cstdint>
#include <string>

namespace zorvel {

// Writes a setting and reads it back; false (with one line to stderr) when the stored value is
// not the one written, so no caller reports a change that is not on disk.
bool storeSetting(const std::string& key, std::int64_t value);

}  // namespace zorvel
