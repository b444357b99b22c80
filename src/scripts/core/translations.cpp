/*
 * Holds the text table, read from a JSON asset on first use, and looks texts up by key and
 * language. Lookups chain from key to entry to text, and a miss at either step yields a shared
 * empty object, so callers test for empty text. The counting helpers pick a word form for a number
 * and build its key from a stem.
 */
#include "scripts/core/translations.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/system.h"
#include "scripts/core/gv.h"

namespace zorvel {

namespace {
// Static, because the lookups return references that must outlive the call.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}
const TextEntry& emptyEntry() {
    static const TextEntry empty;
    return empty;
}

std::unique_ptr<Translations>& table() {
    static std::unique_ptr<Translations> t;
    return t;
}

constexpr const char* kTextsFile = "texts.json";
}  // namespace

const std::string& TextEntry::operator[](const std::string& lng) const {
    auto it = byLanguage.find(lng);
    return it == byLanguage.end() ? emptyText() : it->second;
}

const TextEntry& Translations::operator[](const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? emptyEntry() : it->second;
}

const std::string& Translations::get(const std::string& key) const {
    return (*this)[key][G_LNG];
}

const std::string& Translations::get(const std::string& key, const std::string& lng) const {
    return (*this)[key][lng];
}

// Parsing reports failure through the result, not an exception. The new entries are gathered apart
// and moved in at the end, so a failed load keeps the old table. Rows that are not objects and
// values that are not strings are skipped.
bool Translations::loadJson(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    std::map<std::string, TextEntry> entries;
    for (auto& [key, row] : doc.items()) {
        if (!row.is_object()) continue;
        TextEntry entry;
        for (auto& [lng, value] : row.items())
            if (value.is_string()) entry.byLanguage[lng] = value.get<std::string>();
        entries[key] = std::move(entry);
    }
    entries_ = std::move(entries);
    return true;
}

Translations& translations() {
    auto& t = table();
    if (!t) {
        std::filesystem::path file = engine::requireAsset(kTextsFile);
        const auto text = engine::readWholeFile(file);
        auto loaded = std::make_unique<Translations>();
        if (!text || !loaded->loadJson(*text))
            throw engine::MissingAssetError("undecodable text table: " + file.string());
        // Stored only after a successful load, so a call after a failure tries again.
        t = std::move(loaded);
    }
    return *t;
}

void resetTranslations() {
    table().reset();
}

int countForm(long long n) {
    // The last two digits single out the teens: 21 gives form 0 but 11 gives 2, and 22 gives 1 but
    // 12 gives 2.
    const long long units = (n < 0 ? -n : n) % 10, tens = (n < 0 ? -n : n) % 100;
    if (units == 1 && tens != 11) return 0;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return 1;
    return 2;
}

std::string amountText(const Translations& table, long long n, const std::string& stem) {
    static const char* const suffixes[] = {"-one", "-few", "-many"};
    // For 3 the key is the stem plus "-few"; without a text there, the bare number is returned.
    const std::string& word = table.get(stem + suffixes[countForm(n)]);
    return word.empty() ? std::to_string(n) : std::to_string(n) + " " + word;
}

}  // namespace zorvel
