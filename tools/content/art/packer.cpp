/*
 * Places rectangular frames on a sheet without overlap, keeping a spacing between them and a
 * margin around them. packInto works on a sheet of given size: it takes off the margins, lets
 * tryPack look for a layout and shifts the result into place. tryPack fills a new MaxRects bin for
 * each pairing of a frame order with a placement rule and returns the first in which all frames
 * fit. packSmallest calls packInto on candidate sheets of several proportions and keeps the one
 * with the least area. Results follow the order of the input sizes, whatever order the frames were
 * placed in.
 */
#include "content/art/packer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>
#include <random>

namespace art {

namespace {

struct Rect {
    int x, y, w, h;
};

// Shared edges count as inside, so two equal rectangles contain each other; the pruning in place()
// has to allow for that.
bool contains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// MaxRects bin packing (Jylänki): keeps every maximal free rectangle, places each frame where a
// heuristic likes it best and splits the free rectangles it overlaps.
class MaxRects {
public:
    enum class Rule { BestShortSide, BestArea, BottomLeft, ContactPoint };

    MaxRects(int w, int h, Rule rule) : w_(w), h_(h), rule_(rule) { free_.push_back({0, 0, w, h}); }

    // Tries the frame in the top left corner of each free rectangle, without rotating it, and
    // keeps the lowest score, with s2 settling ties in s1. When nothing fits, the bin is left
    // unchanged.
    std::optional<Rect> insert(int w, int h) {
        long best1 = LONG_MAX, best2 = LONG_MAX;
        std::optional<Rect> best;
        for (const auto& f : free_) {
            if (w > f.w || h > f.h) continue;
            long s1 = 0, s2 = 0;
            switch (rule_) {
                case Rule::BestShortSide:
                    // Prefers the spot with the least room left along one side. A 6 x 5 frame in a
                    // 10 x 8 hole leaves 4 and 3, so s1 is 3 and s2 is 4.
                    s1 = std::min(f.w - w, f.h - h);
                    s2 = std::max(f.w - w, f.h - h);
                    break;
                case Rule::BestArea:
                    // The products are taken in long so that large sheets don't overflow int.
                    s1 = long(f.w) * f.h - long(w) * h;
                    s2 = std::min(f.w - w, f.h - h);
                    break;
                case Rule::BottomLeft:
                    s1 = f.y + h;
                    s2 = f.x;
                    break;
                case Rule::ContactPoint:
                    // Negated because the lowest score wins, while more contact is better.
                    s1 = -contact(f.x, f.y, w, h);
                    s2 = f.y;
                    break;
            }
            if (s1 < best1 || (s1 == best1 && s2 < best2)) {
                best1 = s1;
                best2 = s2;
                best = Rect{f.x, f.y, w, h};
            }
        }
        if (!best) return std::nullopt;
        place(*best);
        return best;
    }

private:
    // Adds up how much of the frame's outline would touch the bin's border or frames already
    // placed. High contact fills corners and leaves fewer thin gaps.
    long contact(int x, int y, int w, int h) const {
        long score = 0;
        if (x == 0 || x + w == w_) score += h;
        if (y == 0 || y + h == h_) score += w;
        auto overlap = [](int a1, int a2, int b1, int b2) {
            return std::max(0, std::min(a2, b2) - std::max(a1, b1));
        };
        for (const auto& u : used_) {
            if (u.x == x + w || u.x + u.w == x) score += overlap(u.y, u.y + u.h, y, y + h);
            if (u.y == y + h || u.y + u.h == y) score += overlap(u.x, u.x + u.w, x, x + w);
        }
        return score;
    }

    void place(const Rect& r) {
        std::vector<Rect> next;
        for (const auto& f : free_) {
            // Rectangles that merely touch don't overlap, so a free rectangle bordering the new
            // frame is kept whole.
            if (r.x >= f.x + f.w || r.x + r.w <= f.x || r.y >= f.y + f.h || r.y + r.h <= f.y) {
                next.push_back(f);
                continue;
            }
            // Each remainder keeps the full height or width of the old rectangle, so the pieces
            // overlap. Placing 4 x 3 in the corner of a 10 x 10 hole leaves a 6 x 10 piece on the
            // right and a 10 x 7 one below, sharing a 6 x 7 area. A later frame can use either
            // shape.
            if (r.x > f.x) next.push_back({f.x, f.y, r.x - f.x, f.h});
            if (r.x + r.w < f.x + f.w) next.push_back({r.x + r.w, f.y, f.x + f.w - r.x - r.w, f.h});
            if (r.y > f.y) next.push_back({f.x, f.y, f.w, r.y - f.y});
            if (r.y + r.h < f.y + f.h) next.push_back({f.x, r.y + r.h, f.w, f.y + f.h - r.y - r.h});
        }
        // Drop free rectangles that another one contains.
        std::vector<Rect> pruned;
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j) {
                if (i == j) continue;
                // Of several equal rectangles the first survives: an equal one at a higher index
                // doesn't count as containing it. Without that exception equal ones would remove
                // each other and their space would be lost.
                if (contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) inside = true;
            }
            if (!inside) pruned.push_back(next[i]);
        }
        free_ = std::move(pruned);
        used_.push_back(r);
    }

    int w_, h_;
    Rule rule_;
    // Free rectangles may overlap one another but never a used one, and after each placement none
    // lies inside another.
    std::vector<Rect> free_;
    std::vector<Rect> used_;
};

// Tries every heuristic with several frame orders. Frames are grown by the spacing on their right
// and bottom sides and the bin by the same amount, so packed frames keep the spacing between them.
std::optional<std::vector<atlas::FrameRect>> tryPack(const std::vector<Size>& sizes, int innerW, int innerH) {
    const int n = static_cast<int>(sizes.size());
    std::vector<std::function<bool(int, int)>> orders = {
        [&](int a, int b) {
            // Sorts by height and then width, both descending, packed into one number: 30 wide and
            // 50 high gives 5000030. Widths have to stay below 100000 for the height to dominate.
            return sizes[a].height * 100000L + sizes[a].width > sizes[b].height * 100000L + sizes[b].width;
        },
        [&](int a, int b) {
            return long(sizes[a].width) * sizes[a].height > long(sizes[b].width) * sizes[b].height;
        },
        [&](int a, int b) {
            return std::max(sizes[a].width, sizes[a].height) > std::max(sizes[b].width, sizes[b].height);
        },
        [&](int a, int b) {
            return sizes[a].width * 100000L + sizes[a].height > sizes[b].width * 100000L + sizes[b].height;
        },
        [&](int a, int b) { return sizes[a].width + sizes[a].height > sizes[b].width + sizes[b].height; },
    };
    auto attempt = [&](const std::vector<int>& idx,
                       MaxRects::Rule rule) -> std::optional<std::vector<atlas::FrameRect>> {
        MaxRects bin(innerW + kFrameSpacing, innerH + kFrameSpacing, rule);
        std::vector<atlas::FrameRect> out(n);
        for (int i : idx) {
            auto r = bin.insert(sizes[i].width + kFrameSpacing, sizes[i].height + kFrameSpacing);
            if (!r) return std::nullopt;
            // Stored under the frame's own index, without the added spacing, so the caller can
            // match results to its sizes.
            out[i] = {r->x, r->y, sizes[i].width, sizes[i].height};
        }
        return out;
    };
    const MaxRects::Rule rules[] = {MaxRects::Rule::BestShortSide, MaxRects::Rule::ContactPoint,
                                    MaxRects::Rule::BottomLeft, MaxRects::Rule::BestArea};
    std::vector<std::vector<int>> bases;
    for (const auto& order : orders) {
        std::vector<int> idx(n);
        std::iota(idx.begin(), idx.end(), 0);
        // Being stable, the sort leaves equal frames in input order, so the layout doesn't depend
        // on the library's sorting method.
        std::stable_sort(idx.begin(), idx.end(), order);
        for (auto rule : rules)
            if (auto out = attempt(idx, rule)) return out;
        bases.push_back(idx);
    }
    // Tight sheets: perturb the sorted orders a little (a fixed seed keeps the result reproducible).
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        // The base order, number of swaps and rule cycle at different rates; each of the five
        // orders meets each of the four rules within 20 rounds.
        std::vector<int> idx = bases[round % bases.size()];
        const int swaps = 1 + round % 6;
        for (int k = 0; k < swaps && n > 1; ++k) {
            // b lies at most three places from a, clamped to the ends, so the list stays nearly
            // sorted. With a = 1 and an offset of -3, b becomes 0.
            int a = static_cast<int>(rng() % n),
                b = std::clamp(a + static_cast<int>(rng() % 7) - 3, 0, n - 1);
            std::swap(idx[a], idx[b]);
        }
        if (auto out = attempt(idx, rules[round % 4])) return out;
    }
    // Means only that these attempts failed; a layout may still exist.
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<atlas::FrameRect>> packInto(const std::vector<Size>& sizes, Size sheet) {
    const int innerW = sheet.width - 2 * kSheetMargin, innerH = sheet.height - 2 * kSheetMargin;
    if (sizes.empty() || innerW <= 0 || innerH <= 0) return std::nullopt;
    auto rects = tryPack(sizes, innerW, innerH);
    if (!rects) return std::nullopt;
    // Push the frame that reaches furthest right (and the one furthest down) against the far margin:
    // nothing lies beyond it, so the move keeps every spacing and makes the margins exact.
    auto far = std::max_element(rects->begin(), rects->end(),
                                [](auto& a, auto& b) { return a.x + a.width < b.x + b.width; });
    far->x = innerW - far->width;
    // Searched after the sideways move, which changes no y, and it may pick the same frame again.
    auto low = std::max_element(rects->begin(), rects->end(),
                                [](auto& a, auto& b) { return a.y + a.height < b.y + b.height; });
    low->y = innerH - low->height;
    // MaxRects fills from the origin, so some frame already lies at x 0 and some at y 0.
    for (auto& r : *rects) {
        r.x += kSheetMargin;
        r.y += kSheetMargin;
    }
    return rects;
}

// The total area, with spacing, sets the starting proportions, while the widest and tallest frames
// set lower limits, since a smaller sheet couldn't hold them.
std::pair<Size, std::vector<atlas::FrameRect>> packSmallest(const std::vector<Size>& sizes) {
    long area = 0;
    int widest = 0, tallest = 0;
    for (const auto& s : sizes) {
        area += long(s.width + kFrameSpacing) * (s.height + kFrameSpacing);
        widest = std::max(widest, s.width);
        tallest = std::max(tallest, s.height);
    }
    std::pair<Size, std::vector<atlas::FrameRect>> best{{0, 0}, {}};
    long bestArea = LONG_MAX;
    const int side = static_cast<int>(std::sqrt(double(area)));
    for (int k = 0; k < 12; ++k) {
        // Twelve widths from 8/12 to 19/12 of the square's side: for a side of 1200 these are 800,
        // 900 and so on up to 1900.
        int innerW = std::max(widest, side * (8 + k) / 12);
        int innerH = std::max(tallest, static_cast<int>(area / std::max(1, innerW)));
        // Starts at the height that gives the needed area and grows by about 2 percent, at least
        // 1, until the frames fit.
        for (;; innerH += std::max(1, innerH / 50)) {
            Size sheet{innerW + 2 * kSheetMargin, innerH + 2 * kSheetMargin};
            // Once a layout is known, a sheet that isn't strictly smaller ends the search for this
            // width. This saves costly packing attempts, and on equal areas the earlier width
            // stays.
            if (long(sheet.width) * sheet.height >= bestArea) break;
            if (auto rects = packInto(sizes, sheet)) {
                bestArea = long(sheet.width) * sheet.height;
                best = {sheet, *rects};
                break;
            }
        }
    }
    return best;
}

}  // namespace art
