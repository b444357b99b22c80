/*
 * Places the pictures of a level's words on its backdrop by random trial, in a way that repeats
 * for equal input. layoutLevel seeds a StableRandom from a hash of the level's text, gives each
 * word a size by its lexicon class and tries spots until the opaque boxes keep their distance,
 * shrinking everything when a word will not fit. It reads the bounds and mark that
 * ThingShape::measure sets, so shapes must be measured first. sizesOutOfClass checks a layout
 * against the size classes.
 */
#include "content/db/levelLayout.h"

#include <algorithm>
#include <cmath>

#include "content/db/contentCheck.h"

namespace content {

// Each call moves the state one step, so adding, dropping or reordering calls changes what later
// callers draw.
uint64_t StableRandom::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits, as many as a double holds exactly, over 2^53 give a fraction from 0 up to but
// not including 1.
double StableRandom::uniform(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53);
}

uint64_t stableHash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // unsigned char makes bytes above 127 hash alike whether plain char is signed or not.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Finds the box of visible pixels and the mark point. right and bottom are exclusive: a lone
// opaque pixel at x = 10 gives left 10, right 11 and a centre of 10.5.
void ThingShape::measure() {
    left = side, top = side, right = 0, bottom = 0;
    double sx = 0, sy = 0, sw = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t a = alpha[y * side + x];
            if (a < 24) continue;
            left = std::min(left, x), right = std::max(right, x + 1);
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
            sx += a * (x + 0.5), sy += a * (y + 0.5), sw += a;
        }
    // A picture with no visible pixel takes the whole square, marked in its middle.
    if (sw == 0) {
        left = top = 0, right = bottom = side;
        markX = markY = side / 2.0;
        return;
    }
    // The centre of mass of a ring or a hook is empty: take the solid pixel nearest to it.
    double cx = sx / sw, cy = sy / sw, best = 1e18;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (alpha[y * side + x] < 230) continue;
            double d = (x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy);
            // The strict comparison lets the first pixel in row order win a tie, which keeps the
            // mark repeatable.
            if (d < best) best = d, markX = x + 0.5, markY = y + 0.5;
        }
}

uint8_t ThingShape::alphaAt(double x, double y) const {
    // floor, not a plain cast, which would turn -0.5 into 0 and read a pixel from inside the
    // picture.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    if (ix < 0 || iy < 0 || ix >= side || iy >= side || alpha.empty()) return 0;
    return alpha[iy * side + ix];
}

bool backdropHasSky(const std::string& backdrop) {
    for (const char* b :
         {"garden", "meadow", "beach", "forest", "savanna", "street", "sky", "snow", "stadium", "night"})
        if (backdrop == b) return true;
    return false;
}

// A fraction of the height from the top; 0 for an unlisted backdrop, which layoutLevel takes as no
// limit. "table" and "kitchen" have a horizon but no sky, so sky things stand on the surface
// there.
double backdropHorizon(const std::string& backdrop) {
    static const std::pair<const char*, double> horizons[] = {
        {"garden", 0.30},  {"meadow", 0.32}, {"beach", 0.40}, {"forest", 0.34},
        {"savanna", 0.34}, {"street", 0.52}, {"sky", 0.66},   {"snow", 0.34},
        {"stadium", 0.28}, {"night", 0.55},  {"table", 0.30}, {"kitchen", 0.36}};
    for (const auto& [name, horizon] : horizons)
        if (backdrop == name) return horizon;
    return 0;
}

namespace {

bool isSkyThing(const LexiconEntry* entry) {
    if (!entry) return false;
    for (const auto& t : entry->topics)
        if (t == "sky" || t == "air" || t == "space" || t == "weather") return true;
    return false;
}

struct Box {
    double l, t, r, b;
};

// x and y are the top left corner of the whole square, transparent edges included; the result
// covers the visible part alone.
Box opaqueBox(const ThingShape& shape, double x, double y, double size) {
    double k = size / ThingShape::side;
    return {x + shape.left * k, y + shape.top * k, x + shape.right * k, y + shape.bottom * k};
}

// A gap along one axis is enough, and a distance of exactly `gap` counts as apart.
bool apart(const Box& a, const Box& b, double gap) {
    return a.r + gap <= b.l || b.r + gap <= a.l || a.b + gap <= b.t || b.b + gap <= a.t;
}

}  // namespace

double sizeFactor(const LexiconEntry* entry) {
    // The classes' ranges do not overlap, so a snail is never drawn bigger than a tree.
    static const double factors[] = {0.56, 0.78, 1.0, 1.3};
    // An unknown word or size class gets 1.0, the same as the third class.
    int rank = entry ? sizeRank(entry->size) : -1;
    return rank < 0 ? 1.0 : factors[rank];
}

std::vector<std::string> sizesOutOfClass(const ContentSet& content, const LevelLayout& layout) {
    std::vector<std::string> faults;
    for (const auto& a : layout.things)
        for (const auto& b : layout.things) {
            const LexiconEntry* ea = content.findWord(a.word);
            const LexiconEntry* eb = content.findWord(b.word);
            // Only a pair with `a` in the lower class can be a fault, so each pair is reported at
            // most once.
            if (!ea || !eb || sizeRank(ea->size) >= sizeRank(eb->size) || a.size < b.size) continue;
            faults.push_back("'" + a.word + "' (" + ea->size + ") is drawn as big as or bigger than '" +
                             b.word + "' (" + eb->size + ")");
        }
    return faults;
}

LevelLayout layoutLevel(const ContentSet& content, const LevelSource& level,
                        const std::function<const ThingShape&(const std::string&)>& shapeOf, int width,
                        int height) {
    LevelLayout layout;
    layout.width = width;
    layout.height = height;
    std::string key = std::to_string(level.pack) + "-" + std::to_string(level.level) + ":" + level.backdrop;
    for (const auto& w : level.words) key += " " + w;
    StableRandom random(stableHash(key));

    size_t n = level.words.size();
    bool outdoors = backdropHasSky(level.backdrop);
    double horizon = backdropHorizon(level.backdrop);
    std::vector<const LexiconEntry*> entries;
    std::vector<double> factor;
    for (const auto& w : level.words) {
        entries.push_back(content.findWord(w));
        // The variation stays inside the class: the second reaches at most 0.78 * 1.07 = 0.83, the
        // third at least 0.93.
        factor.push_back(sizeFactor(entries.back()) * random.uniform(0.93, 1.07));
    }
    // Bigger things first: they are the hardest to fit.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return factor[a] > factor[b]; });

    // The frame covers the picture's edges, so things keep clear of them.
    const double marginX = width * 0.05, marginY = height * 0.06, gap = width * 0.014;
    // The side at which n squares would cover 62% of the picture, held between 24% and 60% of its
    // height. For 1000 by 600 and 12 words that is sqrt(31000), about 176; a single word is cut
    // from 610 to 360.
    double base =
        std::clamp(std::sqrt(width * height * 0.62 / std::max<size_t>(n, 1)), height * 0.24, height * 0.6);
    std::vector<PlacedThing> placed(n);
    bool all = false;
    // Each round starts with an empty picture and sizes 4% smaller, while the random sequence runs
    // on. One shared base keeps the proportions between things.
    for (int round = 0; round < 80; ++round, base *= 0.96) {
        std::vector<Box> boxes;
        all = true;
        for (size_t i : order) {
            const LexiconEntry* e = entries[i];
            const ThingShape& shape = shapeOf(e ? e->picture : std::string());
            bool sky = outdoors && isSkyThing(e);
            double size = base * factor[i];
            double k = size / ThingShape::side;
            // The area the opaque part may take, by where the thing belongs.
            // Sky things keep above the ground; the rest stand on it (their lower edge below the horizon).
            double minY = marginY - shape.top * k, maxY = height - marginY - shape.bottom * k;
            if (horizon > 0 && sky) maxY = std::min(maxY, height * (horizon + 0.05) - shape.bottom * k);
            // With a horizon of 0.30 and a height of 600, sky things end at 210 or above and the
            // others at 240 or below.
            if (horizon > 0 && !sky) minY = std::max(minY, height * (horizon + 0.1) - shape.bottom * k);
            double minX = marginX - shape.left * k, maxX = width - marginX - shape.right * k;
            bool done = false;
            // A thing too big for its area leaves an empty range, so it gets no attempts and the
            // round ends at once.
            for (int attempt = 0; attempt < 600 && !done && maxX > minX && maxY > minY; ++attempt) {
                double x = random.uniform(minX, maxX), y = random.uniform(minY, maxY);
                Box box = opaqueBox(shape, x, y, size);
                if (std::all_of(boxes.begin(), boxes.end(),
                                [&](const Box& o) { return apart(box, o, gap); })) {
                    boxes.push_back(box);
                    // Stored under the word's own index, not its place in `order`, because the
                    // database builder matches things to words by index.
                    placed[i] = {level.words[i],
                                 e ? e->picture : std::string(),
                                 x,
                                 y,
                                 size,
                                 x + shape.markX * k,
                                 y + shape.markY * k,
                                 sky};
                    done = true;
                }
            }
            if (!done) {
                all = false;
                break;
            }
        }
        if (all) break;
    }
    layout.things = placed;
    // False when no round placed every word; `things` then still has one element per word, but not
    // a finished arrangement.
    layout.complete = all;
    return layout;
}

}  // namespace content
