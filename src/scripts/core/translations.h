#pragma once
// The text table: every text the player reads, every outside address and the services' keys,
// looked up as entry [key][language]. The table is content ("texts.json" in the asset tree).

#include <map>
#include <string>

namespace zorvel {

// One key's texts by language code ("en", "ru").
class TextEntry {
public:
    // The text in `lng`, or the empty text when the entry has none.
    const std::string& operator[](const std::string& lng) const;
    std::map<std::string, std::string> byLanguage;
};

// The table, read from the asset tree on first use.
class Translations {
public:
    // The entry of `key`; an unknown key gives an entry without texts.
    const TextEntry& operator[](const std::string& key) const;
    // Entry [key][`G_LNG`] unless another language is asked for.
    const std::string& get(const std::string& key) const;
    const std::string& get(const std::string& key, const std::string& lng) const;
    bool has(const std::string& key) const { return entries_.count(key) > 0; }

    // Replaces the table with one decoded from JSON text (key -> {language -> text}); values that
    // are not texts are left out. Returns false, keeping nothing, for text that is not such a map.
    bool loadJson(const std::string& text);

private:
    std::map<std::string, TextEntry> entries_;
};

// Which form of a counted word agrees with n in Russian: 0 for 1, 21, 101 (банан), 1 for 2 to 4,
// 22 to 24 ... (банана), 2 for 0, 5 to 20, 25 ... (бананов).
int countForm(long long n);
// "n word" with the word's form from the keys stem-one, stem-few and stem-many ("5 бананов").
std::string amountText(const Translations& table, long long n, const std::string& stem);

// The shared table. Loaded from "texts.json" of the resource directory on first use; a missing
// or undecodable file stops the start with engine::MissingAssetError naming it.
Translations& translations();
// Forgets the table so that the next use reads the file again (tests).
void resetTranslations();

}  // namespace zorvel
