/*
 * Serializes the content's texts as indented JSON with non-ASCII letters unescaped; a repeated key
 * keeps its last entry.
 */
#include "content/db/textTable.h"

#include <nlohmann/json.hpp>

namespace content {

std::string textTableJson(const ContentSet& content) {
    nlohmann::json table = nlohmann::json::object();
    for (const auto& t : content.texts) table[t.key] = {{"en", t.en}, {"ru", t.ru}};
    return table.dump(2, ' ', false) + "\n";
}

}  // namespace content
