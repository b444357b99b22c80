#include "common/atlasDescription.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "common/jsonNumber.h"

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
// The widest and tallest sheet a description may name, in pixels: far past any texture a phone
// takes, and small enough that no sum of two frame coordinates overflows an int.
constexpr int kLargestSheet = 1 << 16;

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
    // Every number must be a whole number that fits an int; "what" names it in the error.
    std::string bad;
    auto number = [&bad](const nlohmann::json& object, const char* key, const std::string& what) {
        auto v = json_number::member<int>(object, key);
        if (!v && bad.empty()) bad = what + " has no whole-number \"" + key + "\" that fits an int";
        return v.value_or(0);
    };
    auto sheet = j.find("sheet");
    auto index = j.find("frameIndex");
    if (sheet == j.end() || !sheet->is_object() || index == j.end() || !index->is_object())
        return fail("malformed atlas description: it needs a \"sheet\" and a \"frameIndex\" object");
    d.sheet.sheetContentWidth = number(*sheet, "sheetContentWidth", "the sheet");
    d.sheet.sheetContentHeight = number(*sheet, "sheetContentHeight", "the sheet");
    auto frames = sheet->find("frames");
    if (frames == sheet->end() || !frames->is_array())
        return fail("malformed atlas description: the sheet has no \"frames\" list");
    for (const auto& f : *frames) {
        const std::string what = "frame " + std::to_string(d.sheet.frames.size() + 1);
        d.sheet.frames.push_back({number(f, "x", what), number(f, "y", what), number(f, "width", what),
                                  number(f, "height", what)});
    }
    for (const auto& [name, n] : index->items()) {
        auto v = json_number::whole<int>(n);
        if (!v && bad.empty()) bad = "frame '" + name + "' has no whole-number frame number that fits an int";
        d.frameIndex[name] = v.value_or(0);
    }
    if (!bad.empty()) return fail("malformed atlas description: " + bad);
    // Frames must lie inside their sheet, so that nothing drawing them can step outside the image
    // or overflow computing a frame's far edge.
    const int sheetW = d.sheet.sheetContentWidth, sheetH = d.sheet.sheetContentHeight;
    if (sheetW < 0 || sheetH < 0 || sheetW > kLargestSheet || sheetH > kLargestSheet)
        return fail("the sheet's size " + std::to_string(sheetW) + "x" + std::to_string(sheetH) +
                    " is not a texture size");
    for (size_t k = 0; k < d.sheet.frames.size(); ++k) {
        const FrameRect& f = d.sheet.frames[k];
        if (f.x < 0 || f.y < 0 || f.width < 0 || f.height < 0 || f.width > sheetW - f.x ||
            f.height > sheetH - f.y)
            return fail("frame " + std::to_string(k + 1) + " lies outside its " + std::to_string(sheetW) +
                        "x" + std::to_string(sheetH) + " sheet");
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
