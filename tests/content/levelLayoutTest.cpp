// Placing the things of a level: marks on solid parts of their pictures, nothing covering anything,
// sky things above the ground, and the same layout every time.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content/db/contentCheck.h"
#include "content/db/levelLayout.h"

namespace {

using content::ThingShape;

// Opaque pixels run from 40 to 215 both ways, so the solid part is 176 by 176 with an empty margin
// around it. The margin lets the tests tell the solid part from the picture's frame. measure comes
// last because it works from the finished alpha.
ThingShape squareShape() {
    ThingShape s;
    s.alpha.assign(ThingShape::side * ThingShape::side, 0);
    for (int y = 40; y < 216; ++y)
        for (int x = 40; x < 216; ++x) s.alpha[y * ThingShape::side + x] = 255;
    s.measure();
    return s;
}

// A ring: its centre of mass is a hole, so a mark there would stand on nothing.
ThingShape ringShape() {
    ThingShape s;
    s.alpha.assign(ThingShape::side * ThingShape::side, 0);
    for (int y = 0; y < ThingShape::side; ++y)
        for (int x = 0; x < ThingShape::side; ++x) {
            // Distance is taken from the pixel's centre to the point 128, 128. Pixel (128, 128) is
            // about 0.7 away and stays empty; pixel (223, 128) is about 95.5 away and becomes
            // solid.
            double d = std::hypot(x + 0.5 - 128, y + 0.5 - 128);
            if (d > 80 && d < 110) s.alpha[y * ThingShape::side + x] = 255;
        }
    s.measure();
    return s;
}

// The picture names are keys into the shape map of the layout test, so a new word must use 'ring'
// or 'square' or bring its own shape. The words cover the sizes tiny, small, medium and large, and
// two of them carry the topic 'sky'.
content::ContentSet lexicon() {
    content::ContentSet set;
    set.lexicon = {{"кольцо", "коль*цо", "ring", {"clothes"}, {}, {}, "tiny", -1, {}},
                   {"груша", "гру*ша", "square", {"fruit"}, {}, {}, "small", -1, {}},
                   {"банан", "ба*нан", "square", {"fruit"}, {}, {}, "small", -1, {}},
                   {"лимон", "ли*мон", "square", {"fruit"}, {}, {}, "small", -1, {}},
                   {"солнце", "солн*це", "square", {"nature", "sky"}, {}, {}, "medium", -1, {}},
                   {"облако", "о*бла*ко", "square", {"nature", "sky"}, {}, {}, "medium", -1, {}},
                   {"гора", "го*ра", "square", {"nature"}, {}, {}, "large", -1, {}},
                   {"камень", "ка*мень", "square", {"nature"}, {}, {}, "small", -1, {}},
                   {"огонь", "о*гонь", "square", {"nature"}, {}, {}, "medium", -1, {}}};
    return set;
}

TEST(LevelLayout, RingMarkStandsOnTheRing) {
    ThingShape ring = ringShape();
    EXPECT_EQ(ring.alphaAt(128, 128), 0);
    EXPECT_EQ(ring.alphaAt(ring.markX, ring.markY), 255);
}

TEST(LevelLayout, ThingsApartMarksOnThemSkyAboveGround) {
    std::map<std::string, ThingShape> shapes = {{"ring", ringShape()}, {"square", squareShape()}};
    // The explicit return type hands out a reference into the map instead of a copy. The map must
    // outlive the lambda, and a picture it does not hold throws.
    auto shapeOf = [&](const std::string& cp) -> const ThingShape& { return shapes.at(cp); };
    content::ContentSet set = lexicon();
    // The cases are a small table level, a full meadow with two sky words, and a full room where
    // 'облако' has no horizon rule to meet.
    const content::LevelSource levels[] = {
        {1, 1, "a", "table", {"кольцо", "груша", "банан"}, {}},
        {8,
         7,
         "b",
         "meadow",
         {"солнце", "облако", "гора", "камень", "огонь", "кольцо", "груша", "банан"},
         {}},
        {4, 2, "c", "room", {"кольцо", "груша", "банан", "лимон", "гора", "камень", "огонь", "облако"}, {}},
    };
    for (const auto& level : levels) {
        content::LevelLayout layout = content::layoutLevel(set, level, shapeOf);
        // Completeness and the count are asserted first, since the loops below index words and
        // things by the same number.
        ASSERT_TRUE(layout.complete) << level.name;
        ASSERT_EQ(layout.things.size(), level.words.size());
        double horizon = content::backdropHorizon(level.backdrop) * layout.height;
        for (size_t i = 0; i < layout.things.size(); ++i) {
            const auto& t = layout.things[i];
            EXPECT_EQ(t.word, level.words[i]) << "things stay in word order";
            const ThingShape& s = shapes.at(t.picture);
            // k is the scale from shape pixels to layout units. Dividing an offset in the layout
            // by k leads back to the shape: at k = 0.5, a mark 30 to the right of x lies in shape
            // column 60.
            double k = t.size / ThingShape::side;
            EXPECT_GE(s.alphaAt((t.markX - t.x) / k, (t.markY - t.y) / k), 230) << t.word;
            EXPECT_GT(t.markX, 0);
            EXPECT_LT(t.markX, layout.width);
            EXPECT_GT(t.markY, 0);
            EXPECT_LT(t.markY, layout.height);
            // The lower edge of the solid part counts here, not that of the picture's frame, so an
            // empty margin under a thing does not help it reach the ground.
            double bottom = t.y + s.bottom * k;
            if (level.backdrop == "meadow") {
                // y grows downwards. With height 1000 and the horizon at 400, a sky thing must end
                // at 450 or higher up, and a ground thing at 500 or further down. The 1e-6 absorbs
                // rounding.
                if (t.sky)
                    EXPECT_LE(bottom, horizon + 0.05 * layout.height + 1e-6) << t.word;
                else
                    EXPECT_GE(bottom, horizon + 0.1 * layout.height - 1e-6) << t.word;
            }
            // Starting at i + 1 visits a pair once and never compares a thing with itself.
            for (size_t j = i + 1; j < layout.things.size(); ++j) {
                const auto& u = layout.things[j];
                // A ring (tiny) is drawn smaller than a pear (small), a pear smaller than a mountain (large).
                int rankT = content::sizeRank(set.findWord(t.word)->size),
                    rankU = content::sizeRank(set.findWord(u.word)->size);
                // Words of the same size class may be drawn at different sizes, so no order is
                // asked of them.
                if (rankT != rankU) {
                    EXPECT_EQ(rankT < rankU, t.size < u.size) << t.word << " beside " << u.word;
                }
                const ThingShape& su = shapes.at(u.picture);
                double ku = u.size / ThingShape::side;
                // Two boxes are apart when one ends before the other begins on at least one axis;
                // touching edges are allowed. The boxes enclose the solid parts, so empty margins
                // may overlap: a left edge of 40 at scale 0.5 begins 20 to the right of x.
                bool apart =
                    t.x + s.right * k <= u.x + su.left * ku || u.x + su.right * ku <= t.x + s.left * k ||
                    t.y + s.bottom * k <= u.y + su.top * ku || u.y + su.bottom * ku <= t.y + s.top * k;
                EXPECT_TRUE(apart) << t.word << " covers " << u.word;
            }
        }
        EXPECT_TRUE(content::sizesOutOfClass(set, layout).empty()) << level.name;
        // The same level always gets the same picture.
        content::LevelLayout again = content::layoutLevel(set, level, shapeOf);
        // Positions are compared for exact equality, without a tolerance, so any change between
        // two runs on the same input shows.
        for (size_t i = 0; i < layout.things.size(); ++i) {
            EXPECT_EQ(again.things[i].x, layout.things[i].x);
            EXPECT_EQ(again.things[i].markY, layout.things[i].markY);
        }
    }
}

TEST(LevelLayout, SizesOutOfClassAreNamed) {
    content::ContentSet set = lexicon();
    content::LevelLayout layout;
    layout.complete = true;
    // The drawn sizes are 300 for tiny, 200 for large and 150 for small. The tiny ring is at least
    // as big as both others, which gives two faults; 'гора' at 200 beside 'груша' at 150 is in the
    // right order and gives none.
    layout.things = {
        {"кольцо", "ring", 0, 0, 300}, {"гора", "square", 400, 0, 200}, {"груша", "square", 0, 400, 150}};
    std::vector<std::string> faults = content::sizesOutOfClass(set, layout);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0], "'кольцо' (tiny) is drawn as big as or bigger than 'гора' (large)");
    EXPECT_EQ(faults[1], "'кольцо' (tiny) is drawn as big as or bigger than 'груша' (small)");
}

TEST(LevelLayout, StableRandomIsTheSameEverywhere) {
    // Fixed values: a layout must not depend on the standard library's distributions.
    content::StableRandom r(42);
    // Another value here means that layouts built from the same content would change.
    EXPECT_EQ(r.next(), 13679457532755275413ull);
    // No hash value is fixed here, just that equal names agree and that two neighbouring level
    // names differ.
    EXPECT_EQ(content::stableHash("1-1"), content::stableHash("1-1"));
    EXPECT_NE(content::stableHash("1-1"), content::stableHash("1-2"));
}

}  // namespace
