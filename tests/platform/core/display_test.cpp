/*
 * Checks the node tree that holds everything drawn: how positions, scales and turns combine, which
 * nodes a touch point finds, and how text and images take their size or frame. Most tests build a
 * small tree under the shared stage, change a property and compare numbers worked out by hand. The
 * stage is global, so the fixture resets it around each test, and a loop that builds several trees
 * must reset it itself. Rectangles are placed by their centre unless their anchor is changed,
 * which most of the expected coordinates depend on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "coreFixture.h"
#include "platform/display.h"

using namespace engine;

namespace {

using DisplayTest = CoreTest;

// Only the handler's presence matters to a hit test; returning true does not shorten the list,
// since three nodes carrying this handler are all reported for one point below.
bool yes(const TouchEvent&) {
    return true;
}

TEST_F(DisplayTest, TransformsComposeThroughRotatedScaledAndMirroredGroups) {
    auto outer = newGroup(&stage());
    outer->x = 100;
    outer->y = 50;
    outer->rotation = 90;  // clockwise on screen: local +x points down
    auto inner = newGroup(outer.get());
    inner->xScale = -2;  // mirrored and doubled
    inner->yScale = 2;
    auto r = newRect(inner.get(), 10, 0, 4, 4);

    struct Case {
        Point local;
        Point content;
    };
    // Each group scales first, then turns, then moves. For the third case, (0, 2) becomes (10, 2)
    // in inner, (-20, 4) in outer, (-4, -20) after the turn and (96, 30) on screen.
    const Case cases[] = {
        {{0, 0}, {100, 30}},  // rect centre: inner x 10 -> -20 -> rotated to (0, -20)
        {{2, 0}, {100, 26}},  // right edge of the rect goes further up (mirror)
        {{0, 2}, {96, 30}},   // down in the rect is left on screen after the turn
    };
    for (const auto& c : cases) {
        Point p = r->localToContent(c.local);
        EXPECT_NEAR(p.x, c.content.x, 1e-9);
        EXPECT_NEAR(p.y, c.content.y, 1e-9);
        // The way back must undo the mirror as well as the turn, so each case is also run in
        // reverse; the tolerance absorbs rounding from the rotation.
        Point back = r->contentToLocal(c.content);
        EXPECT_NEAR(back.x, c.local.x, 1e-9);
        EXPECT_NEAR(back.y, c.local.y, 1e-9);
    }
}

TEST_F(DisplayTest, AnchorPlacesTheNodesRectangle) {
    auto r = newRect(&stage(), 50, 50, 20, 10);
    r->anchorX = 0;
    r->anchorY = 1;
    struct Case {
        Point p;
        bool inside;
    };
    // Anchor (0, 1) pins the bottom left corner at (50, 50), so the rectangle covers x 50 to 70
    // and y 40 to 50. A centred one would cover 40 to 60 by 45 to 55 and miss (69, 41).
    const Case cases[] = {
        {{51, 45}, true}, {{69, 41}, true}, {{49, 45}, false}, {{55, 51}, false}, {{55, 39}, false}};
    for (const auto& c : cases) EXPECT_EQ(r->containsContentPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(DisplayTest, HitTestingRespectsRotationScaleAndOrder) {
    auto g = newGroup(&stage());
    g->x = 160;
    g->y = 240;
    g->rotation = 45;
    g->xScale = 2;
    g->yScale = 0.5;
    auto bar = newRect(g.get(), 0, 0, 40, 20);  // 80 x 10 before the 45 degree turn
    bar->onTouch = yes;
    bar->name = "bar";

    double d = 30 / std::sqrt(2.0);
    struct Case {
        Point p;
        bool hit;
    };
    // The turned bar reaches 40 units along its axis and 5 across. The last point is about 17.7
    // along and 17.7 across, so it misses the bar, yet lies within the bounding box, which reaches
    // about 31.8 each way.
    const Case cases[] = {
        {{160, 240}, true},
        {{160 + d, 240 + d}, true},   // 30 units along the bar (down-right after turning)
        {{160 + d, 240 - d}, false},  // 30 units across it
        {{160 + 25, 240}, false},     // inside the bar's axis-aligned bounding box only
    };
    for (const auto& c : cases) {
        auto hits = hitTest(stage(), c.p);
        EXPECT_EQ(!hits.empty(), c.hit) << c.p.x << "," << c.p.y;
    }

    // Topmost first; a group with a handler comes after its touched children.
    g->onTouch = yes;
    // Added to the stage after g, so it lies above the whole group until g is moved to the front;
    // then the bar, as part of g, comes first.
    auto top = newRect(&stage(), 160, 240, 10, 10);
    top->onTouch = yes;
    auto hits = hitTest(stage(), {160, 240});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0], top.get());
    EXPECT_EQ(hits[1], bar.get());
    EXPECT_EQ(hits[2], g.get());
    g->toFront();
    hits = hitTest(stage(), {160, 240});
    EXPECT_EQ(hits[0], bar.get());
}

TEST_F(DisplayTest, OnlyShownEnabledNodesWithHandlersCount) {
    struct Case {
        const char* what;
        void (*change)(Group& parent, RectShape& r);
        bool hit;
    };
    const Case cases[] = {
        {"plain", [](Group&, RectShape&) {}, true},
        {"invisible", [](Group&, RectShape& r) { r.visible = false; }, false},
        {"transparent", [](Group&, RectShape& r) { r.alpha = 0; }, false},
        {"nearly transparent", [](Group&, RectShape& r) { r.alpha = 0.01; }, true},
        {"parent transparent", [](Group& g, RectShape&) { g.alpha = 0; }, false},
        {"parent hidden", [](Group& g, RectShape&) { g.visible = false; }, false},
        {"disabled", [](Group&, RectShape& r) { r.touchEnabled = false; }, false},
        {"no handler", [](Group&, RectShape& r) { r.onTouch = nullptr; }, false},
        {"hit-testable while invisible",
         [](Group&, RectShape& r) { r.visible = false, r.hitTestable = true; }, true},
        {"scaled to nothing", [](Group&, RectShape& r) { r.xScale = 0; }, false},
    };
    for (const auto& c : cases) {
        // Without this, the rectangle of an earlier case would stay on the stage under the same
        // point, and every later case expecting no hit would fail.
        resetCoreForTests();
        auto g = newGroup(&stage());
        auto r = newRect(g.get(), 10, 10, 10, 10);
        r->onTouch = yes;
        c.change(*g, *r);
        EXPECT_EQ(!hitTest(stage(), {10, 10}).empty(), c.hit) << c.what;
    }
}

TEST_F(DisplayTest, GroupsAreTouchedThroughTheirShownChildrenAndClipsCut) {
    auto g = newGroup(&stage());
    g->onTouch = yes;
    auto a = newRect(g.get(), 0, 0, 10, 10);
    auto b = newRect(g.get(), 100, 0, 10, 10);
    // The children cover x -5 to 5 and 95 to 105, so x 50 is inside their joint bounds but on
    // neither of them.
    EXPECT_TRUE(hitTest(stage(), {50, 0}).empty());  // between the children: not the group
    // The child has no handler of its own; the single hit is the group, reached through the
    // child's area.
    EXPECT_EQ(hitTest(stage(), {100, 0}).size(), 1u);
    b->visible = false;
    EXPECT_TRUE(hitTest(stage(), {100, 0}).empty());

    auto clip = newGroup(&stage());
    clip->x = 200;
    clip->clipChildren = true;
    clip->clipWidth = 20;
    clip->clipHeight = 20;
    // The clip shows x 200 to 220 and y 0 to 20, while this child covers x 200 to 240 and y 5 to
    // 15. That leaves (230, 10) on the child but cut off, and (205, 18) in the clip but below the
    // child.
    auto wide = newRect(clip.get(), 20, 10, 40, 10);
    wide->onTouch = yes;
    EXPECT_EQ(hitTest(stage(), {210, 10}).size(), 1u);
    EXPECT_TRUE(hitTest(stage(), {230, 10}).empty());  // on the child but outside the clip
    clip->onTouch = yes;
    auto hits = hitTest(stage(), {205, 18});  // a clipping group takes its whole clip area
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], clip.get());
}

TEST_F(DisplayTest, ComposedAlphaVisibilityAndStageAttachment) {
    auto g = newGroup(&stage());
    g->alpha = 0.5;
    auto r = newRect(g.get(), 0, 0, 1, 1);
    r->alpha = 0.5;
    EXPECT_DOUBLE_EQ(r->contentAlpha(), 0.25);
    EXPECT_TRUE(r->shownOnScreen());
    EXPECT_EQ(r->root(), &stage());
    g->visible = false;
    EXPECT_FALSE(r->shownOnScreen());
    g->visible = true;
    // Removal detaches the group with its subtree intact: the rectangle keeps its parent, but the
    // chain no longer reaches the stage, so it has no root and is not shown.
    g->removeSelf();
    EXPECT_FALSE(r->shownOnScreen());
    EXPECT_EQ(r->root(), nullptr);
    EXPECT_EQ(r->parent(), g.get());
}

TEST_F(DisplayTest, InsertReordersAndRefusesCycles) {
    auto g = newGroup(&stage());
    auto a = newRect(g.get(), 0, 0, 1, 1);
    auto b = newRect(g.get(), 0, 0, 1, 1);
    auto c = newRect(g.get(), 0, 0, 1, 1);
    a->toFront();
    EXPECT_EQ(g->childAt(2), a);
    a->toBack();
    EXPECT_EQ(g->childAt(0), a);
    // Indexes start at 0 and a child already in the group is moved, not added twice: a, b, c
    // becomes a, c, b.
    g->insert(1, c);
    EXPECT_EQ(g->childAt(1), c);
    EXPECT_EQ(g->numChildren(), 3u);
    g->insert(a);  // re-inserting moves it to the top
    EXPECT_EQ(g->childAt(2), a);
    EXPECT_EQ(g->numChildren(), 3u);
    auto inner = newGroup(g.get());
    // The group is an ancestor of inner, so accepting it would make a loop that walks up or down
    // the tree could never leave.
    EXPECT_THROW(inner->insert(g), std::invalid_argument);
    g->remove(b.get());
    EXPECT_EQ(b->parent(), nullptr);
    // Left are c, a and inner; the refused insert took nothing out of the group.
    EXPECT_EQ(g->numChildren(), 3u);
}

TEST_F(DisplayTest, ContentBoundsCoverTransformedChildren) {
    auto g = newGroup(&stage());
    auto r = newRect(g.get(), 10, 20, 20, 10);
    r->rotation = 90;
    // The 20 by 10 rectangle centred on (10, 20) becomes 10 wide and 20 high after the quarter
    // turn, covering x 5 to 15 and y 10 to 30.
    Rect b = g->contentBounds();
    EXPECT_NEAR(b.x, 5, 1e-9);
    EXPECT_NEAR(b.y, 10, 1e-9);
    EXPECT_NEAR(b.width, 10, 1e-9);
    EXPECT_NEAR(b.height, 20, 1e-9);
    Rect none = newGroup()->contentBounds();
    EXPECT_EQ(none.width, 0);
}

TEST(TextWrapping, BreaksAtSpacesAndNewlines) {
    // One unit per character makes widths countable by eye: "aa bb" is 5, so it fits a wrap of 5
    // but splits at 4.
    auto width = [](const std::string& s) { return static_cast<double>(s.size()); };
    struct Case {
        std::string text;
        double wrap;
        std::vector<std::string> lines;
    };
    // A wrap of 0 turns off breaking by width, though newlines still break. A word wider than the
    // limit stays whole, runs of spaces shrink to one, and two newlines in a row keep the line
    // between them.
    const std::vector<Case> cases = {
        {"aa bb cc", 0, {"aa bb cc"}},       {"aa bb cc", 5, {"aa bb", "cc"}},
        {"aa bb cc", 4, {"aa", "bb", "cc"}}, {"toolongword x", 4, {"toolongword", "x"}},
        {"a\nb c", 0, {"a", "b c"}},         {"a\n\nb", 10, {"a", "", "b"}},
        {"aa   bb", 10, {"aa bb"}},          {"", 10, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapLines(c.text, c.wrap, width), c.lines) << c.text << " @" << c.wrap;
}

TEST_F(DisplayTest, TextIsMeasuredHeadlessAndFollowsItsSettings) {
    // The fallback counts code points, so Cyrillic (two bytes a letter) measures like Latin.
    TextOptions o;
    o.text = "Привет мир";
    o.fontSize = 10;
    auto t = newText(&stage(), o);
    // Ten code points at half the font size each give 50, and a line is 1.2 times the font size
    // high. Wrapping at 40 therefore needs two lines, 24 high.
    EXPECT_DOUBLE_EQ(t->width, 50);
    EXPECT_DOUBLE_EQ(t->height, 12);
    t->setWrapWidth(40);
    EXPECT_DOUBLE_EQ(t->width, 40);  // a wrapped text is a box of its wrap width
    EXPECT_DOUBLE_EQ(t->height, 24);
    t->setText("мир");
    EXPECT_DOUBLE_EQ(t->height, 12);

    struct Doubling : TextMeasurer {
        TextSize measure(const std::string& text, const std::string&, double size, double) override {
            return {static_cast<double>(text.size()) * size, size * 2};
        }
    };
    setTextMeasurer(std::make_shared<Doubling>());
    // Changing the font measures the text again, now with the replacement measurer, so the height
    // is twice the new size of 5.
    t->setFont("calibrib.ttf", 5);
    EXPECT_EQ(t->font(), "calibrib.ttf");
    EXPECT_DOUBLE_EQ(t->height, 10);
    auto e = newEmbossedText(nullptr, o);
    EXPECT_TRUE(e->embossed);
    EXPECT_DOUBLE_EQ(e->height, 20);
}

TEST_F(DisplayTest, FindsNodesByNameAndTextTopmostFirst) {
    auto low = newRect(&stage(), 0, 0, 1, 1);
    low->name = "btn";
    auto g = newGroup(&stage());
    auto high = newRect(g.get(), 0, 0, 1, 1);
    high->name = "btn";
    TextOptions o;
    o.text = "Играть";
    auto label = newText(g.get(), o);
    EXPECT_EQ(findByName(stage(), "btn"), high.get());
    EXPECT_EQ(findByText(stage(), "Играть"), label.get());
    EXPECT_EQ(findByName(stage(), ""), nullptr);
    EXPECT_EQ(findByText(stage(), "нет"), nullptr);
}

TEST_F(DisplayTest, AtlasFramesAreCheckedWhenTheImageIsMade) {
    atlas::Description d;
    d.sheet.frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
    auto sheet = std::make_shared<ImageSheet>("spriteSheets/480_800/game_sprites.png", d);
    // Frame numbers start at 1, unlike child indexes, so a sheet of two frames accepts 1 and 2 and
    // rejects both 0 and 3.
    auto img = newImage(&stage(), sheet, 2, 20, 20);
    EXPECT_EQ(img->frame, 2);
    EXPECT_THROW(newImage(&stage(), sheet, 3, 20, 20), std::out_of_range);
    EXPECT_THROW(newImage(&stage(), sheet, 0, 20, 20), std::out_of_range);
}

}  // namespace
