#include "common/atlasDescription.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace atlas {

std::optional<int> Description::frameNumber(const std::string& name) const {
    auto it = frameIndex.find(name);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

std::optional<FrameRect> Description::frame(const std::string& name) const {
    auto n = frameNumber(name);
    if (!n || *n < 1 || *n > static_cast<int>(sheet.frames.size())) return std::nullopt;
    return sheet.frames[*n - 1];
}

namespace {
// Splits "theme10" into ("theme", 10); a name without trailing digits has no number.
std::pair<std::string, std::optional<unsigned long long>> splitTrailingNumber(const std::string& s) {
    size_t end = s.size();
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
    if (start == end || end - start > 18) return {s, std::nullopt};
    return {s.substr(0, start), std::stoull(s.substr(start))};
}
}  // namespace

bool frameNameLess(const std::string& a, const std::string& b) {
    auto [pa, na] = splitTrailingNumber(a);
    auto [pb, nb] = splitTrailingNumber(b);
    if (na && nb && pa == pb) {
        if (*na != *nb) return *na < *nb;
        return a < b;  // "x01" and "x1": fall back to plain order
    }
    return a < b;
}

std::string toJson(const Description& d) {
    nlohmann::ordered_json j;
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (const auto& f : d.sheet.frames)
        frames.push_back({{"x", f.x}, {"y", f.y}, {"width", f.width}, {"height", f.height}});
    j["sheet"]["frames"] = frames;
    j["sheet"]["sheetContentWidth"] = d.sheet.sheetContentWidth;
    j["sheet"]["sheetContentHeight"] = d.sheet.sheetContentHeight;
    // Listed in frame-number order so the file reads like the atlas.
    std::vector<std::pair<int, std::string>> byNumber;
    for (const auto& [name, n] : d.frameIndex) byNumber.emplace_back(n, name);
    std::sort(byNumber.begin(), byNumber.end());
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    for (const auto& [n, name] : byNumber) index[name] = n;
    j["frameIndex"] = index;
    return j.dump(1) + "\n";
}

std::optional<Description> fromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Description> {
        if (error) *error = why;
        return std::nullopt;
    };
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    Description d;
    try {
        const auto& sheet = j.at("sheet");
        d.sheet.sheetContentWidth = sheet.at("sheetContentWidth").get<int>();
        d.sheet.sheetContentHeight = sheet.at("sheetContentHeight").get<int>();
        for (const auto& f : sheet.at("frames")) {
            d.sheet.frames.push_back({f.at("x").get<int>(), f.at("y").get<int>(), f.at("width").get<int>(),
                                      f.at("height").get<int>()});
        }
        for (const auto& [name, n] : j.at("frameIndex").items()) d.frameIndex[name] = n.get<int>();
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("malformed atlas description: ") + e.what());
    }
    for (const auto& [name, n] : d.frameIndex) {
        if (n < 1 || n > static_cast<int>(d.sheet.frames.size()))
            return fail("frame '" + name + "' has number " + std::to_string(n) + " outside the frame list");
    }
    return d;
}

std::string imagePath(const std::string& bucket, const std::string& atlasName) {
    return "spriteSheets/" + bucket + "/" + atlasName + ".png";
}

std::string descriptionPath(const std::string& bucket, const std::string& atlasName) {
    return "spriteSheets/" + bucket + "/" + atlasName + ".json";
}

}  // namespace atlas
