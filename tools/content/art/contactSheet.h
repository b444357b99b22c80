#pragma once
// Review sheets: every atlas of every bucket with its frames outlined and named, and one sheet of
// all loose pictures, so a person can judge the art at a glance.

#include <filesystem>
#include <string>

namespace art {

bool writeContactSheets(const std::filesystem::path& assets, const std::filesystem::path& out,
                        std::string* error);

}  // namespace art
