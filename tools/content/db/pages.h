#pragma once
// The pages the game opens (the privacy policy, the terms, the licences) are content written with
// the publisher's table in mind: `{{Key}}` stands for the value of a text key in the page's
// language, and what stands between `<!--if Key-->` and `<!--end-->` is shipped only when that
// value is set. So a page names the support address once the publisher has configured one, and
// until then neither promises a contact nor shows an empty line.

#include <filesystem>
#include <string>
#include <vector>

#include "content/db/contentSources.h"

namespace content {

// The language of a page from its name: "ru" for "privacy_ru.html", "en" otherwise.
std::string pageLanguage(const std::filesystem::path& page);

// The page as the game ships it: blocks of empty keys dropped with their lines, keys filled in.
std::string fillPage(const ContentSet& content, const std::string& html, const std::string& language);

// The pages' own faults: a block left open or closed twice, a key no table defines, a key shown
// while the publisher leaves it empty, a contact promised while no support address is set.
std::vector<Problem> checkPages(const ContentSet& content);

}  // namespace content
