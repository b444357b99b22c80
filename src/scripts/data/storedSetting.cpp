/*
 * The write's own outcome is not looked at here; success is judged only by reading the same key
 * again.
 */
#include "scripts/data/storedSetting.h"

#include <cstdio>

#include "scripts/data/db.h"

namespace zorvel {

bool storeSetting(const std::string& key, std::int64_t value) {
    db().writeOneValueToSettingsTbl(key, value);
    if (db().readOneValueFromSettingsTbl(key) == value) return true;
    std::fprintf(stderr, "zorvel: the setting %s could not be stored\n", key.c_str());
    return false;
}

}  // namespace zorvel
