// The text table (texts.json): any text is loaded or refused, and a loaded table answers every
// lookup, in every language, with a string.
#include <cstdint>
#include <string>

#include "scripts/core/translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zorvel::Translations table;
    if (!table.loadJson(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    for (const char* key : {"", "ok", "Play", "GameServicesAchievement1", "levelEnd"}) {
        (void)table.get(key);
        (void)table.get(key, "en");
        (void)table.get(key, "");
    }
    return 0;
}
