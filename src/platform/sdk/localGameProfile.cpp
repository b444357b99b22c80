/*
 * Keeps one player's account in memory and mirrors it in a JSON file. Calls that ask about or
 * change the account go through ensureLoaded() first, which reads the file once and again only
 * after reload(). A change that takes effect rewrites the whole file before the call returns.
 * Scores, unlocks and event counts change only while signed in, but can be read signed out too.
 * Nothing here locks, so threads sharing a profile must take turns.
 */
#include "platform/sdk/localGameProfile.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/jsonNumber.h"
#include "platform/storage.h"
#include "platform/system.h"

namespace engine::sdk {

LocalGameProfile& localGameProfile() {
    static LocalGameProfile p;
    return p;
}

std::filesystem::path LocalGameProfile::file() const {
    return file_ ? *file_ : sys().documentsPath(kFileName);
}

// A missing or damaged file is a fresh account; entries of the wrong kind are left out.
void LocalGameProfile::ensureLoaded() {
    if (loaded_) return;
    // Set before the read, so a missing or refused file is not tried again on every call. The
    // members are then cleared because reload() only drops the flag and leaves the old values in
    // place.
    loaded_ = true;
    signedIn_ = false;
    scores_.clear();
    unlocked_.clear();
    events_.clear();
    const std::optional<std::string> bytes = readPlayerFile(file());
    if (!bytes) return;
    const nlohmann::json doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setDamagedFileAside(file(), "it is not a game profile");
        return;
    }
    if (doc.contains("signedIn") && doc["signedIn"].is_boolean()) signedIn_ = doc["signedIn"].get<bool>();
    if (doc.contains("scores") && doc["scores"].is_object())
        for (const auto& [id, v] : doc["scores"].items())
            if (auto n = json_number::whole<long long>(v)) scores_[id] = *n;
    if (doc.contains("achievements") && doc["achievements"].is_array())
        for (const auto& v : doc["achievements"])
            if (v.is_string()) unlocked_.insert(v.get<std::string>());
    if (doc.contains("events") && doc["events"].is_object())
        for (const auto& [id, v] : doc["events"].items())
            if (auto n = json_number::whole<long long>(v); n && *n >= 0) events_[id] = *n;
}

void LocalGameProfile::save() const {
    nlohmann::json doc = {
        {"signedIn", signedIn_}, {"scores", scores_}, {"achievements", unlocked_}, {"events", events_}};
    const std::filesystem::path path = file();
    std::error_code ec;
    // The error code only keeps this from throwing; a directory that could not be made shows up as
    // a failed write below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // A failed write keeps the profile that was there before.
    std::string error;
    if (!writeFileAtomically(path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), &error))
        std::fprintf(stderr, "zorvel: game profile not saved: %s\n", error.c_str());
}

bool LocalGameProfile::signedIn() {
    ensureLoaded();
    return signedIn_;
}

void LocalGameProfile::setSignedIn(bool signedIn) {
    ensureLoaded();
    signedIn_ = signedIn;
    save();
}

bool LocalGameProfile::submitScore(const std::string& leaderboardId, long long score) {
    ensureLoaded();
    if (!signedIn_) return false;
    auto it = scores_.find(leaderboardId);
    // An equal score is no improvement: with 500 stored, 500 returns false without a write and 501
    // replaces it. A first submission finds no entry, so even 0 is kept.
    if (it != scores_.end() && it->second >= score) return false;
    scores_[leaderboardId] = score;
    save();
    return true;
}

std::optional<long long> LocalGameProfile::highScore(const std::string& leaderboardId) {
    ensureLoaded();
    auto it = scores_.find(leaderboardId);
    if (it == scores_.end()) return std::nullopt;
    return it->second;
}

bool LocalGameProfile::unlock(const std::string& achievementId) {
    ensureLoaded();
    // The sign-in test comes first, so a signed-out call never reaches the insert. An insert that
    // finds the id already there also ends here, without a write.
    if (!signedIn_ || !unlocked_.insert(achievementId).second) return false;
    save();
    return true;
}

bool LocalGameProfile::isUnlocked(const std::string& achievementId) {
    ensureLoaded();
    return unlocked_.count(achievementId) > 0;
}

void LocalGameProfile::incrementEvent(const std::string& eventId, long long steps) {
    ensureLoaded();
    if (!signedIn_ || steps <= 0) return;
    // A count that reached the top stays there rather than wrapping.
    long long& count = events_[eventId];
    // Tested by subtraction, since adding first could overflow a signed value. With steps 5, a
    // count above the maximum less 5 becomes the maximum.
    count = count > std::numeric_limits<long long>::max() - steps ? std::numeric_limits<long long>::max()
                                                                  : count + steps;
    save();
}

long long LocalGameProfile::eventCount(const std::string& eventId) {
    ensureLoaded();
    auto it = events_.find(eventId);
    return it == events_.end() ? 0 : it->second;
}

}  // namespace engine::sdk
