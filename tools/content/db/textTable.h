#pragma once
// The text table the game's translations module reads: "texts.json", key -> {"en": ..., "ru": ...}.

#include <string>

#include "content/db/contentSources.h"

namespace content {

// The table as JSON text, keys sorted, so equal sources give equal files.
std::string textTableJson(const ContentSet& content);

}  // namespace content
