// What the renderer draws, checked in headless screenshots: affine images, atlas frames, text,
// rounded rectangles with outlines, clipping, composed alpha and tint.
#include <SDL_image.h>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <functional>
#include <sstream>

#include "fixtures.h"
#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/render.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF, kGreen = 0x00FF00FF, kWhite = 0xFFFFFFFF;

// A decoded screenshot, readable in content coordinates.
class Shot {
public:
    Shot(const std::string& file, double scale) : scale_(scale) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) throw std::runtime_error(IMG_GetError());
        s_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~Shot() { SDL_FreeSurface(s_); }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    std::uint32_t px(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s_->pixels) +
                                                      y * s_->pitch)[x];
    }
    // The pixel under a content point.
    std::uint32_t at(double x, double y) const {
        return px(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
    }
    static int red(std::uint32_t c) { return c >> 24; }
    static int green(std::uint32_t c) { return (c >> 16) & 0xFF; }
    static int blue(std::uint32_t c) { return (c >> 8) & 0xFF; }

private:
    SDL_Surface* s_;
    double scale_;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        engine::AppOptions o;
        o.screenWidth = 640;
        o.screenHeight = 960;
        o.resourceDir = dir.path().string();
        engine::app().startHeadless(o);
        // Left half red, right half blue.
        fixtures::writePng(dir.file("halves.png"), 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
        fixtures::writePng(dir.file("white.png"), 2, 2, [](int, int) { return kWhite; });
    }
    void TearDown() override {
        engine::app().shutdown();
        engine::resetCoreForTests();
    }
    Shot shoot() {
        std::string file = dir.file("shot.png");
        std::string err = engine::app().screenshot(file);
        EXPECT_EQ(err, "");
        return Shot(file, 2);
    }
    engine::Group& stage() { return engine::stage(); }
    // An atlas of two 4 x 4 frames: green, then white.
    std::shared_ptr<engine::ImageSheet> greenAndWhiteSheet() {
        fixtures::writePng(dir.file("sheet.png"), 8, 4, [](int x, int) { return x < 4 ? kGreen : kWhite; });
        atlas::Description d;
        d.sheet.frames = {{0, 0, 4, 4}, {4, 0, 4, 4}};
        d.sheet.sheetContentWidth = 8;
        d.sheet.sheetContentHeight = 4;
        return std::make_shared<engine::ImageSheet>("sheet.png", d);
    }
    fixtures::TempDir dir;
};

TEST_F(RenderTest, ScreenshotHasTheScreenSizeAndABlackBackground) {
    Shot s = shoot();
    EXPECT_EQ(s.width(), 640);
    EXPECT_EQ(s.height(), 960);
    EXPECT_EQ(s.at(10, 10), 0x000000FFu);
}

TEST_F(RenderTest, RotationAndScalesTogetherLandExactly) {
    // Rotated a quarter turn clockwise: the left (red) half points up.
    auto up = engine::newImage(&stage(), "halves.png", 40, 20);
    up->x = 100, up->y = 100, up->rotation = 90;
    // Mirrored: the red half on the right.
    auto mirrored = engine::newImage(&stage(), "halves.png", 40, 20);
    mirrored->x = 200, mirrored->y = 100, mirrored->xScale = -1;
    // Stretched 2 x 0.5, then turned: 80 tall, 10 wide.
    auto stretched = engine::newImage(&stage(), "halves.png", 40, 20);
    stretched->x = 250, stretched->y = 300, stretched->xScale = 2, stretched->yScale = 0.5,
    stretched->rotation = 90;
    // Inside a turned group, the turns add up (180 in all: red on the right).
    auto g = engine::newGroup(&stage());
    g->x = 100, g->y = 300, g->rotation = 45;
    auto inner = engine::newImage(g.get(), "halves.png", 40, 20);
    inner->rotation = 135;

    Shot s = shoot();
    EXPECT_EQ(s.at(100, 85), kRed);
    EXPECT_EQ(s.at(100, 115), kBlue);
    EXPECT_EQ(s.at(85, 100), 0x000000FFu);  // the picture is only 20 wide now
    EXPECT_EQ(s.at(115, 100), 0x000000FFu);

    EXPECT_EQ(s.at(190, 100), kBlue);
    EXPECT_EQ(s.at(210, 100), kRed);

    EXPECT_EQ(s.at(250, 265), kRed);
    EXPECT_EQ(s.at(250, 335), kBlue);
    EXPECT_EQ(s.at(242, 300), 0x000000FFu);
    EXPECT_EQ(s.at(258, 300), 0x000000FFu);

    EXPECT_EQ(s.at(90, 300), kBlue);
    EXPECT_EQ(s.at(110, 300), kRed);
}

// A turned picture far larger than the screen is cut to it before it is drawn; what stays on
// the screen keeps its texture in place, on both sides of the cut. (The software renderer keeps
// texture points in whole texels, so the picture has enough of them for a cut not to show.)
TEST_F(RenderTest, ATurnedPictureReachingFarPastTheScreenKeepsItsTexture) {
    fixtures::writePng(dir.file("wide.png"), 64, 4, [](int x, int) { return x < 32 ? kRed : kBlue; });
    auto ray = engine::newImage(&stage(), "wide.png", 800, 60);
    ray->x = 160, ray->y = 240, ray->rotation = 30;
    // A light ray of the celebrations: standing on its foot, nearly level, twice the screen long.
    auto level = engine::newImage(&stage(), "wide.png", 60, 640);
    level->anchorY = 1, level->x = 160, level->y = 400, level->rotation = 89.99;
    auto upright = engine::newImage(&stage(), "wide.png", 800, 20);
    upright->x = 160, upright->y = 40;
    Shot s = shoot();
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    // Each half's middle, clear of the filtering across the halves' seam.
    EXPECT_EQ(s.at(160 - 150 * c, 240 - 150 * sn), kRed);
    EXPECT_EQ(s.at(160 + 150 * c, 240 + 150 * sn), kBlue);
    EXPECT_EQ(s.at(160 + 100 * sn, 240 - 100 * c), 0x000000FFu);
    EXPECT_EQ(s.at(10, 40), kRed);
    EXPECT_EQ(s.at(310, 40), kBlue);
    EXPECT_EQ(s.at(300, 385), kRed);
    EXPECT_EQ(s.at(300, 415), kBlue);
}

TEST_F(RenderTest, AnchorsPlaceTheImageAroundItsPosition) {
    auto img = engine::newImage(&stage(), "white.png", 20, 20);
    img->anchorX = 0, img->anchorY = 0, img->x = 50, img->y = 50;
    Shot s = shoot();
    EXPECT_EQ(s.at(51, 51), kWhite);
    EXPECT_EQ(s.at(69, 69), kWhite);
    EXPECT_EQ(s.at(49, 49), 0x000000FFu);
    EXPECT_EQ(s.at(71, 60), 0x000000FFu);
}

TEST_F(RenderTest, AtlasFramesDrawOnlyTheirRectangle) {
    auto sheet = greenAndWhiteSheet();
    auto a = engine::newImage(&stage(), sheet, 1, 20, 20);
    a->x = 50, a->y = 300;
    auto b = engine::newImage(&stage(), sheet, 2, 20, 20);
    b->x = 100, b->y = 300;
    Shot s = shoot();
    EXPECT_EQ(s.at(42, 300), kGreen);
    EXPECT_EQ(s.at(58, 300), kGreen);
    EXPECT_EQ(s.at(92, 300), kWhite);
    EXPECT_EQ(s.at(108, 300), kWhite);
}

TEST_F(RenderTest, TintAndComposedAlpha) {
    auto tinted = engine::newImage(&stage(), "white.png", 20, 20);
    tinted->x = 50, tinted->y = 50, tinted->tint = {0, 1, 0, 1};
    auto g = engine::newGroup(&stage());
    g->alpha = 0.5;
    auto r = engine::newRect(g.get(), 100, 50, 20, 20);
    r->alpha = 0.5;
    auto hidden = engine::newRect(&stage(), 150, 50, 20, 20);
    hidden->visible = false;
    Shot s = shoot();
    EXPECT_EQ(s.at(50, 50), kGreen);
    EXPECT_NEAR(Shot::red(s.at(100, 50)), 64, 3);  // a quarter of white over black
    EXPECT_EQ(s.at(150, 50), 0x000000FFu);
}

TEST_F(RenderTest, RoundedRectangleWithOutline) {
    auto r = engine::newRoundedRect(&stage(), 100, 200, 60, 60, 20);
    r->fill = {0, 1, 0, 1};
    r->stroke = {1, 0, 0, 1};
    r->strokeWidth = 4;
    Shot s = shoot();
    EXPECT_EQ(s.at(100, 200), kGreen);
    EXPECT_EQ(s.at(71, 171), 0x000000FFu);  // the corner is cut round
    EXPECT_EQ(s.at(70.5, 200), kRed);       // the outline straddles the edge
    EXPECT_EQ(s.at(100, 229.5), kRed);
    EXPECT_EQ(s.at(100, 233), 0x000000FFu);
}

TEST_F(RenderTest, ClippingGroupsCutTheirChildren) {
    auto g = engine::newGroup(&stage());
    g->x = 200, g->y = 200;
    g->clipChildren = true, g->clipWidth = 20, g->clipHeight = 20;
    auto r = engine::newRect(g.get(), 0, 0, 100, 100);
    r->anchorX = 0, r->anchorY = 0;
    // Nested clips intersect.
    auto g2 = engine::newGroup(g.get());
    g2->x = 10, g2->clipChildren = true, g2->clipWidth = 100, g2->clipHeight = 100;
    auto after = engine::newRect(&stage(), 250, 250, 10, 10);  // drawing after a clip is not clipped
    Shot s = shoot();
    EXPECT_EQ(s.at(210, 210), kWhite);
    EXPECT_EQ(s.at(225, 210), 0x000000FFu);
    EXPECT_EQ(s.at(210, 225), 0x000000FFu);
    EXPECT_EQ(s.at(250, 250), kWhite);
}

TEST_F(RenderTest, TextIsDrawnInItsColourInsideItsBox) {
    engine::TextOptions o;
    o.text = "ЖЖ";
    o.font = fixtures::dejaVuSans();
    o.fontSize = 40;
    o.x = 160, o.y = 400;
    o.color = {1, 0, 0, 1};
    auto t = engine::newText(&stage(), o);
    ASSERT_GT(t->width, 40);
    Shot s = shoot();
    int lit = 0, wrong = 0, outside = 0;
    for (double y = 300; y < 479; y += 0.5) {
        for (double x = 40; x < 280; x += 0.5) {
            auto c = s.at(x, y);
            bool inBox = std::abs(x - 160) <= t->width / 2 + 1 && std::abs(y - 400) <= t->height / 2 + 1;
            if (c == 0x000000FFu) continue;
            if (!inBox) ++outside;
            if (Shot::red(c) > 128) ++lit;
            if (Shot::green(c) > 8 || Shot::blue(c) > 8) ++wrong;
        }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, EmbossedTextHasItsShadowAboveLeftAndHighlightBelowRight) {
    engine::TextOptions o;
    o.text = "I";
    o.font = fixtures::dejaVuSans();
    o.fontSize = 60;
    o.x = 160, o.y = 240;
    o.color = {0, 0, 0, 1};
    auto t = engine::newEmbossedText(&stage(), o);
    t->shadow = {1, 0, 0, 1};
    t->highlight = {0, 0, 1, 1};
    Shot s = shoot();
    // Scan the middle row from left to right: shadow (red) first, then text, then highlight (blue).
    int firstRed = -1, firstBlue = -1, lastRed = -1, lastBlue = -1;
    for (int x = 0; x < 640; ++x) {
        auto c = s.px(x, 480);
        if (Shot::red(c) > 200 && Shot::blue(c) < 50) (firstRed < 0 ? firstRed : lastRed) = x;
        if (Shot::blue(c) > 200 && Shot::red(c) < 50) (firstBlue < 0 ? firstBlue : lastBlue) = x;
    }
    ASSERT_GE(firstRed, 0);
    ASSERT_GE(firstBlue, 0);
    EXPECT_LT(firstRed, firstBlue);
    EXPECT_LT(std::max(firstRed, lastRed), std::max(firstBlue, lastBlue));
}

// Share of soft edge pixels among the lit ones of red text: upscaled glyphs have wide blurry edges.
double softEdgeShare(const Shot& s, int x0, int y0, int x1, int y1) {
    int soft = 0, solid = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int r = Shot::red(s.px(x, y));
            if (r >= 225)
                ++solid;
            else if (r > 30)
                ++soft;
        }
    }
    return solid ? static_cast<double>(soft) / solid : 1e9;
}

TEST_F(RenderTest, ScaledUpTextIsRenderedAtItsOnScreenSize) {
    auto g = engine::newGroup(&stage());
    g->x = 160, g->y = 240, g->xScale = 4, g->yScale = 4;
    engine::TextOptions o;
    o.text = "ЖМ";
    o.font = fixtures::dejaVuSans();
    o.fontSize = 10;
    o.color = {1, 0, 0, 1};
    auto t = engine::newText(g.get(), o);
    Shot s = shoot();
    int hw = static_cast<int>(t->width * 4), hh = static_cast<int>(t->height * 4);  // half the box in pixels
    double share = softEdgeShare(s, 320 - hw, 480 - hh, 320 + hw, 480 + hh);
    EXPECT_LT(share, 0.5) << "blurry: " << share;
}

TEST_F(RenderTest, MissingImageIsNamedByTheScreenshot) {
    engine::newImage(&stage(), "images/nowhere.png", 20, 20);
    std::string err = engine::app().screenshot(dir.file("shot.png"));
    EXPECT_NE(err.find("images/nowhere.png"), std::string::npos) << err;
}

// Every pixel of the frame the renderer's SDL renderer holds now, as ARGB.
std::vector<std::uint32_t> framePixels(SDL_Renderer* sdl) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    std::vector<std::uint32_t> out(static_cast<size_t>(w) * h);
    EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4), 0);
    return out;
}

// The frame benchmarks measure the tree against a replay of the draws it recorded; the replay
// must paint the very same pixels, or the baseline does other work than the frame does.
TEST_F(RenderTest, ReplayingARecordedFrameDrawsTheSamePixels) {
    fixtures::writePng(dir.file("opaque.png"), 8, 8,
                       [](int x, int y) { return (x + y) % 3 ? kGreen : kRed; });
    fixtures::writePng(dir.file("glass.png"), 4, 4, [](int, int) { return 0x0000FF80u; });
    fixtures::writePng(dir.file("wide.png"), 64, 4, [](int x, int) { return x < 32 ? kRed : kBlue; });
    auto sheet = greenAndWhiteSheet();
    // A full-screen opaque background, drawn unblended; the same picture again fading, so the
    // texture's last mode is not the one its first draw needs.
    auto back = engine::newImage(&stage(), "opaque.png", 320, 480);
    back->anchorX = 0, back->anchorY = 0;
    auto fading = engine::newImage(&stage(), "opaque.png", 40, 40);
    fading->x = 60, fading->y = 60, fading->alpha = 0.5;
    auto glass = engine::newImage(&stage(), "glass.png", 50, 30);
    glass->x = 120, glass->y = 60.3;
    // Atlas frames, mirrored and scaled, at fractions of a pixel.
    for (int i = 0; i < 6; ++i) {
        auto a = engine::newImage(&stage(), sheet, 1 + i % 2, 17.3, 11.7);
        a->x = 30.25 + i * 21.6, a->y = 130.6;
        a->xScale = i % 3 == 0 ? -1.1 : 1;
        a->yScale = i % 4 == 0 ? -0.9 : 1;
        a->tint = {1, 0.5, 1, 1};
    }
    // A turned ray reaching far past the screen (cut to it) and a long upright bar (split).
    auto ray = engine::newImage(&stage(), "wide.png", 800, 60);
    ray->x = 160, ray->y = 240, ray->rotation = 30, ray->alpha = 0.7;
    auto bar = engine::newImage(&stage(), "wide.png", 310, 12);
    bar->x = 160, bar->y = 300;
    // Nested clipping groups around a rounded box with its outline, a line and texts.
    auto clip = engine::newGroup(&stage());
    clip->x = 40, clip->y = 340, clip->clipChildren = true, clip->clipWidth = 200, clip->clipHeight = 100;
    auto box = engine::newRect(clip.get(), 60, 40, 150, 60);
    box->cornerRadius = 12;
    box->fill = {0.2, 0.3, 0.9, 0.8};
    box->strokeWidth = 3;
    box->stroke = {1, 1, 0, 1};
    auto inner = engine::newGroup(clip.get());
    inner->x = 100, inner->clipChildren = true, inner->clipWidth = 60, inner->clipHeight = 80;
    engine::newLine(inner.get(), {{0, 0}, {50, 70}, {90, 10}}, 4);
    engine::TextOptions o;
    o.text = "Жук";
    o.font = fixtures::dejaVuSans();
    o.fontSize = 24;
    o.x = 30, o.y = 40;
    o.color = {1, 0, 0, 1};
    engine::newEmbossedText(inner.get(), o);
    o.x = 160, o.y = 420, o.text = "и кот";
    engine::newText(&stage(), o)->rotation = 10;

    engine::Renderer& r = *engine::app().renderer();
    engine::DrawList list;
    r.recordDraws(&list);
    r.drawFrame(stage());
    r.recordDraws(nullptr);
    const auto frame = framePixels(r.sdl());
    // Something else on the screen first, so a replay that left anything out would show it.
    SDL_SetRenderDrawColor(r.sdl(), 9, 99, 199, 255);
    SDL_RenderClear(r.sdl());
    list.replay(r.sdl());
    const auto replayed = framePixels(r.sdl());
    ASSERT_EQ(frame.size(), replayed.size());
    size_t differing = 0;
    for (size_t i = 0; i < frame.size(); ++i) differing += frame[i] != replayed[i];
    EXPECT_EQ(differing, 0u);

    // The list holds what made the frame: unblended, clipped and plain draws among the others.
    size_t unblended = 0, clipped = 0, shapes = 0;
    for (const auto& c : list.calls) {
        unblended += c.texture && c.blend == SDL_BLENDMODE_NONE;
        clipped += c.clipped;
        shapes += c.texture == nullptr;
    }
    EXPECT_EQ(unblended, 2u) << "the background and the bar";
    EXPECT_GE(clipped, 5u);
    EXPECT_GE(shapes, 3u);
}

// SDL's software renderer copies an upright picture's two triangles as one rectangle; only
// turned and mirrored pictures are filled as triangles, and only those are split where long.
TEST_F(RenderTest, LongPicturesAreSplitOnlyWhereTheyAreFilledAsTriangles) {
    fixtures::writePng(dir.file("wide.png"), 64, 4, [](int x, int) { return x < 32 ? kRed : kBlue; });
    auto upright = engine::newImage(&stage(), "wide.png", 300, 20);
    upright->x = 160, upright->y = 40;
    auto mirrored = engine::newImage(&stage(), "wide.png", 300, 20);
    mirrored->x = 160, mirrored->y = 100, mirrored->xScale = -1;
    auto turned = engine::newImage(&stage(), "wide.png", 300, 20);
    turned->x = 160, turned->y = 200, turned->rotation = 10;
    engine::Renderer& r = *engine::app().renderer();
    engine::DrawList list;
    r.recordDraws(&list);
    r.drawFrame(stage());
    r.recordDraws(nullptr);
    ASSERT_EQ(list.calls.size(), 3u);
    EXPECT_EQ(list.calls[0].count, 6u) << "one rectangle, copied whole";
    EXPECT_GT(list.calls[1].count, 6u);
    EXPECT_GT(list.calls[2].count, 6u);
    Shot s = shoot();
    EXPECT_EQ(s.at(20, 40), kRed);
    EXPECT_EQ(s.at(300, 40), kBlue);
    EXPECT_EQ(s.at(20, 100), kBlue);
    EXPECT_EQ(s.at(300, 100), kRed);
}

// Numbers that count up show each value for a frame or two: they must not stay cached, while a
// text shown for a second or more does; and what is kept stays within its bytes.
TEST(Renderer, TextTextureCacheKeepsOnlyTextsThatStayAndStaysWithinItsBytes) {
    engine::resetCoreForTests();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    auto text = std::make_shared<engine::TextEngine>();
    {
        engine::Renderer r(soft, text);
        auto root = engine::newGroup();
        auto label =
            engine::newText(root.get(), {.text = "счёт", .font = fixtures::dejaVuSans(), .fontSize = 10});
        auto count =
            engine::newText(root.get(), {.text = "0", .font = fixtures::dejaVuSans(), .fontSize = 10});
        for (int i = 0; i < 600; ++i) {
            count->setText(std::to_string(i));
            r.drawFrame(*root);
            engine::timeline().advance(1000.0 / 60);
        }
        EXPECT_EQ(r.cachedTextTextures(), 2u) << "the label and the value on screen, no value before it";
        count->setText("again");
        r.drawFrame(*root);
        EXPECT_EQ(r.cachedTextTextures(), 2u) << "the label was shown long enough to stay";

        // Texts that each stay long enough fill the cache only up to its bytes.
        label->removeSelf();
        r.setTextCacheBytes(64 * 1024);
        for (int i = 0; i < 400; ++i) {
            count->setText("слово " + std::to_string(i));
            r.drawFrame(*root);
            engine::timeline().advance(1100);
            r.drawFrame(*root);
            EXPECT_LE(r.textTextureBytes(), 64u * 1024) << "after text " << i;
        }
        EXPECT_GT(r.cachedTextTextures(), 10u) << "kept within its bytes, not emptied";
    }
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
}

// A mirrored picture (a bar's right cap) must fill exactly the rows its unmirrored twin fills,
// or the two ends of a bar drawn from one frame do not meet.
TEST_F(RenderTest, MirroredPictureFillsTheSameRowsAsItsTwin) {
    // Rows alternate in colour and the picture is stretched by an uneven factor, so any
    // difference in how the two are sampled shows as a row of another colour.
    fixtures::writePng(dir.file("rows.png"), 4, 9, [](int, int y) { return y % 2 ? kRed : kBlue; });
    auto plain = engine::newImage(&stage(), "rows.png", 30, 31.7);
    plain->x = 60, plain->y = 100.3;
    auto mirrored = engine::newImage(&stage(), "rows.png", 30, 31.7);
    mirrored->x = 140, mirrored->y = 100.3;
    mirrored->xScale = -1;
    Shot s = shoot();
    int differing = 0;
    for (int y = 150; y < 260; ++y) differing += s.px(120, y) != s.px(280, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace

namespace {

// Draws `root` with a renderer of its own on a 64 x 64 frame with a red background, at one pixel
// per unit, and reads back the pixel at (x, y) and how the images were drawn.
struct OwnFrame {
    OwnFrame() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::Renderer>(sdl, std::make_shared<engine::TextEngine>());
    }
    ~OwnFrame() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    void draw(engine::Group& root) {
        SDL_SetRenderDrawColor(sdl, 255, 0, 0, 255);
        SDL_RenderClear(sdl);
        renderer->drawTree(root);
        SDL_RenderFlush(sdl);
    }
    std::uint32_t argb(int x, int y) const {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                      y * surface->pitch)[x];
    }
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(RenderTest, OpaquePicturesAtFullStrengthAreDrawnWithoutBlending) {
    fixtures::writePng(dir.file("opaque.png"), 4, 4, [](int, int) { return kGreen; });
    fixtures::writePng(dir.file("glass.png"), 4, 4, [](int, int) { return 0x0000FF80u; });  // half blue
    OwnFrame frame;
    auto root = engine::newGroup();
    auto opaque = engine::newImage(root.get(), "opaque.png", 16, 16);
    opaque->x = 16, opaque->y = 16;
    auto glass = engine::newImage(root.get(), "glass.png", 16, 16);
    glass->x = 48, glass->y = 16;
    frame.draw(*root);
    EXPECT_EQ(frame.renderer->drawStats().unblendedImages, 1u);
    EXPECT_EQ(frame.renderer->drawStats().blendedImages, 1u);
    EXPECT_EQ(frame.argb(16, 16), 0xFF00FF00u) << "the opaque picture covers the red";
    const std::uint32_t mixed = frame.argb(48, 16);
    EXPECT_NEAR((mixed >> 16) & 0xFF, 127, 3) << "half the red shows through the glass";
    EXPECT_NEAR(mixed & 0xFF, 128, 3);

    // The opaque picture fading in is blended like any other.
    opaque->alpha = 0.5;
    frame.draw(*root);
    EXPECT_EQ(frame.renderer->drawStats().unblendedImages, 1u);
    EXPECT_EQ(frame.renderer->drawStats().blendedImages, 3u);
    const std::uint32_t faded = frame.argb(16, 16);
    EXPECT_NEAR((faded >> 16) & 0xFF, 127, 3);
    EXPECT_NEAR((faded >> 8) & 0xFF, 128, 3);
}

}  // namespace

namespace {

// The window's frame is drawn only when what lands on the screen changes: positions snapped to
// the pixels an upright picture is drawn at, colours in 8 bits. Turned pieces change with every
// move, as their edges and samples do.
TEST_F(RenderTest, OnlyAChangeThatLandsOnTheScreenDrawsAFrame) {
    engine::Renderer* r = engine::app().renderer();
    ASSERT_NE(r, nullptr);
    r->setScale(2);
    auto picture = engine::newImage(&stage(), "halves.png", 40, 20);
    picture->x = 100, picture->y = 100;
    auto box = engine::newRect(&stage(), 200, 200, 20, 20);
    auto turned = engine::newImage(&stage(), "white.png", 20, 20);
    turned->x = 50, turned->y = 300, turned->rotation = 30;
    auto label = engine::newText(&stage(), {.text = "один", .x = 100, .y = 400, .fontSize = 12});
    ASSERT_TRUE(r->drawChanges(stage(), false)) << "the first frame";
    EXPECT_FALSE(r->drawChanges(stage(), false)) << "nothing changed";
    EXPECT_TRUE(r->drawChanges(stage(), true)) << "the window lost its pixels";

    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    } cases[] = {
        {"a tenth of a pixel", [&] { picture->x += 0.05; }, false},
        {"a whole pixel", [&] { picture->x += 0.5; }, true},
        {"a colour step below 8 bits", [&] { box->fill.g = 1 - 0.001; }, false},
        {"a colour step of 8 bits", [&] { box->fill.g = 0.5; }, true},
        {"a fade below 8 bits", [&] { box->alpha = 0.9995; }, false},
        {"a turned picture turning a little", [&] { turned->rotation += 0.01; }, true},
        {"new text", [&] { label->setText("два"); }, true},
        {"hidden", [&] { box->visible = false; }, true},
        {"a hidden piece moving", [&] { box->x += 30; }, false},
        {"a piece put below another", [&] { label->toBack(); }, true},
        {"a touch handler", [&] { picture->onTouch = [](const engine::TouchEvent&) { return true; }; },
         false},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_EQ(r->drawChanges(stage(), false), c.draws) << c.what;
        EXPECT_FALSE(r->drawChanges(stage(), false)) << c.what << ", then nothing";
    }
}

// A baked disc in a square picture (the wheel's drum) turning: the frame redraws the disc's box,
// not the larger box of the turned square, and its pixels are those of a whole frame.
TEST_F(RenderTest, ATurningBakedDiscRedrawsNoMoreThanTheDiscsBox) {
    engine::Renderer* r = engine::app().renderer();
    ASSERT_NE(r, nullptr);
    fixtures::writePng(dir.file("disc.png"), 64, 64, [](int x, int y) {
        const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
        return dx * dx + dy * dy <= 30 * 30 ? (x < 32 ? kRed : kGreen) : 0u;
    });
    auto back = engine::newRect(&stage(), 160, 240, 320, 480);
    back->fill = {0, 0, 1, 1};
    auto drum = engine::newGroup(&stage());
    drum->x = 160, drum->y = 240, drum->baked = true;
    engine::newImage(drum.get(), "disc.png", 200, 200);
    ASSERT_TRUE(r->drawChanges(stage(), true));
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r->sdl(), &w, &h);
    const double pixelsPerUnit = w / 320.0;
    // The disc lies within the picture's upright square, however it turns (turned 45 degrees,
    // the square's own box is twice as large); a few pixels to spare.
    const double disc = 200 * pixelsPerUnit + 6;
    const double discShare = disc * disc / (static_cast<double>(w) * h);
    for (const double turn : {45.0, 30.0, 17.5}) {
        SCOPED_TRACE(turn);
        drum->rotation += turn;
        ASSERT_TRUE(r->drawChanges(stage(), false));
        EXPECT_GT(r->changeStats().lastShare, 0);
        EXPECT_LE(r->changeStats().lastShare, discShare);
        const auto shown = framePixels(r->sdl());
        r->drawFrame(stage());
        EXPECT_EQ(shown, framePixels(r->sdl()));
        ASSERT_TRUE(r->drawChanges(stage(), true));
    }
}

// Whole frames one after another go straight into the window without the kept frame; the first
// small change after them draws the kept frame whole again, and the next is partial, each frame
// as the window shows it the same as one drawn afresh.
TEST_F(RenderTest, ARunOfWholeFramesSkipsTheKeptFrameAndPartialFramesComeBackAfterIt) {
    engine::Renderer* r = engine::app().renderer();
    ASSERT_NE(r, nullptr);
    auto back = engine::newRect(&stage(), 160, 240, 320, 480);
    back->fill = {0, 0, 1, 1};
    auto cover = engine::newRect(&stage(), 160, 240, 300, 400);
    cover->fill = {1, 0.5, 0, 1};
    auto dot = engine::newRect(&stage(), 20, 20, 10, 10);
    // A whole frame drawn afresh, beside the window.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r->sdl(), &w, &h);
    SDL_Texture* fresh =
        SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    ASSERT_NE(fresh, nullptr);
    auto afresh = [&] {
        SDL_SetRenderTarget(r->sdl(), fresh);
        r->drawFrame(stage());
        auto pixels = framePixels(r->sdl());
        SDL_SetRenderTarget(r->sdl(), nullptr);
        return pixels;
    };
    // From a partial frame on.
    ASSERT_TRUE(r->drawChanges(stage(), false));
    dot->x += 1;
    ASSERT_TRUE(r->drawChanges(stage(), false));

    struct Step {
        const char* what;
        std::function<void()> change;
        bool partial, kept;
    } steps[] = {
        {"most of the screen changed", [&] { cover->x += 7; }, false, true},
        {"and again", [&] { cover->x -= 5; }, false, false},
        {"and again, turned", [&] { cover->rotation = 3; }, false, false},
        {"a small change after the run", [&] { dot->x += 40; }, false, true},
        {"another small change", [&] { dot->y += 40; }, true, true},
        {"most of the screen once", [&] { cover->rotation = 0; }, false, true},
        {"then a small change", [&] { dot->x -= 40; }, true, true},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        const auto partialBefore = r->changeStats().partial;
        ASSERT_TRUE(r->drawChanges(stage(), false));
        EXPECT_EQ(r->changeStats().partial > partialBefore, s.partial);
        EXPECT_EQ(r->keptFrame() != nullptr, s.kept);
        const auto shown = framePixels(r->sdl());
        EXPECT_EQ(shown, afresh());
    }
    SDL_DestroyTexture(fresh);
}

}  // namespace

namespace {

// How far two frames are apart: the mean difference per channel and the share of pixels off by
// more than 16 in some channel.
struct Apart {
    double mean = 0, farShare = 0;
};
Apart apart(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    Apart out;
    long far = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d =
                std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
            out.mean += d;
            worst = std::max(worst, d);
        }
        far += worst > 16;
    }
    out.mean /= 4.0 * static_cast<double>(std::max<size_t>(1, a.size()));
    out.farShare = static_cast<double>(far) / static_cast<double>(std::max<size_t>(1, a.size()));
    return out;
}

// A baked group is drawn as one picture of its pieces: it must look like the pieces drawn one by
// one however it turns, moves or grows, follow every change inside it, and be drawn anew only for
// those, not for turning or moving.
TEST_F(RenderTest, ABakedGroupLooksLikeItsPiecesAndIsDrawnAnewOnlyWhenTheyChange) {
    engine::Renderer& r = *engine::app().renderer();
    // A ray: warm white fading out towards its tip, over a striped backdrop.
    fixtures::writePng(dir.file("ray.png"), 16, 128, [](int, int y) {
        return 0xFFF0C000u | static_cast<std::uint32_t>(230 * (y + 1) / 128);
    });
    fixtures::writePng(dir.file("stripes.png"), 32, 32,
                       [](int x, int) { return x / 4 % 2 ? kBlue : kGreen; });
    auto back = engine::newImage(&stage(), "stripes.png", 320, 480);
    back->anchorX = 0, back->anchorY = 0;
    auto fan = engine::newGroup(&stage());
    fan->x = 150.4, fan->y = 210.7, fan->rotation = 20, fan->baked = true;
    std::vector<std::shared_ptr<engine::Image>> rays;
    for (int i = 0; i < 7; ++i) {
        auto ray = engine::newImage(fan.get(), "ray.png", 26, 150);
        ray->anchorY = 1, ray->rotation = i * 360.0 / 7;
        rays.push_back(ray);
    }
    engine::newText(fan.get(),
                    {.text = "луч", .x = 0, .y = 0, .font = fixtures::dejaVuSans(), .fontSize = 20});

    struct Case {
        const char* what;
        std::function<void()> change;
        bool drawnAnew;
    } cases[] = {
        {"as built", [] {}, true},
        {"turned", [&] { fan->rotation += 33.3; }, false},
        {"moved by a fraction of a pixel", [&] { fan->x += 7.37, fan->y -= 3.11; }, false},
        {"a ray tinted",
         [&] {
             rays[2]->tint = {1, 0.3, 0.3, 1};
         },
         true},
        {"a ray hidden", [&] { rays[4]->visible = false; }, true},
        {"faded as a whole", [&] { fan->alpha = 0.6; }, false},
        {"turned past the screen's corner", [&] { fan->x = -20, fan->y = -30, fan->rotation = 71; }, false},
        {"grown and held", [&] { fan->xScale = fan->yScale = 1.3; }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        const std::uint64_t before = r.bakesMade();
        r.drawFrame(stage());
        r.drawFrame(stage());  // held still: a picture drawn a size ahead is drawn at its size
        const auto baked = framePixels(r.sdl());
        EXPECT_EQ(r.bakesMade() > before, c.drawnAnew);
        EXPECT_EQ(r.bakedPictures(), 1u);
        r.setBaking(false);
        r.drawFrame(stage());
        r.setBaking(true);
        const Apart d = apart(baked, framePixels(r.sdl()));
        // Sampled twice, hard edges may land a pixel away; nothing else differs.
        EXPECT_LT(d.mean, 1.5);
        EXPECT_LT(d.farShare, 0.03);
    }
    // Gone with its group.
    fan->removeSelf();
    fan.reset();
    rays.clear();
    r.drawFrame(stage());
    r.drawFrame(stage());
    EXPECT_EQ(r.bakedPictures(), 0u);
    EXPECT_EQ(r.bakedBytes(), 0u);
}

// Where the renderer blends colours multiplied by their alpha (OpenGL, the web page's WebGL), a
// baked picture is the texture it was drawn into, never read back: turned, faded and tinted it
// must look like its pieces drawn one by one. Drawn through Mesa's software OpenGL on SDL's
// offscreen video driver, with no display, in a child process: Mesa leaves allocations behind
// when it is unloaded, which the leak checker would count against the test.
TEST(OpenGlRenderer, ABakedPictureBlendsLikeItsPiecesTurnedFadedAndTinted) {
    fixtures::TempDir dir;
    fixtures::writePng(dir.file("ray.png"), 16, 128, [](int, int y) {
        return 0xFFF0C000u | static_cast<std::uint32_t>(230 * (y + 1) / 128);
    });
    fixtures::writePng(dir.file("stripes.png"), 32, 32,
                       [](int x, int) { return x / 4 % 2 ? kBlue : kGreen; });
    const char* cases[] = {"as built", "turned", "faded as a whole", "tinted as a whole", "a ray hidden"};
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // One line a case, "mean farShare baked-pictures", or one line that starts with "no".
        std::string out;
        if (SDL_VideoInit("offscreen") != 0) {
            out = std::string("no video: ") + SDL_GetError() + "\n";
        } else {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
            SDL_Window* window =
                SDL_CreateWindow("baked", 0, 0, 320, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            if (!sdl) {
                out = std::string("no OpenGL renderer: ") + SDL_GetError() + "\n";
            } else {
                engine::Renderer r(sdl, nullptr);
                auto root = engine::newGroup();
                auto back = engine::newImage(root.get(), dir.file("stripes.png"), 320, 480);
                back->anchorX = 0, back->anchorY = 0;
                auto fan = engine::newGroup(root.get());
                fan->x = 150.4, fan->y = 210.7, fan->rotation = 20, fan->baked = true;
                std::vector<std::shared_ptr<engine::Image>> rays;
                for (int i = 0; i < 7; ++i) {
                    auto ray = engine::newImage(fan.get(), dir.file("ray.png"), 26, 150);
                    ray->anchorY = 1, ray->rotation = i * 360.0 / 7;
                    rays.push_back(ray);
                }
                const std::function<void()> changes[] = {
                    [] {},
                    [&] { fan->rotation += 33.3; },
                    [&] { fan->alpha = 0.6; },
                    [&] {
                        fan->tint = {1, 0.4, 0.2, 1};
                    },
                    [&] { rays[3]->visible = false; },
                };
                for (const auto& change : changes) {
                    change();
                    r.drawFrame(*root);
                    r.drawFrame(*root);
                    const auto baked = framePixels(sdl);
                    const size_t pictures = r.bakedPictures();
                    r.setBaking(false);
                    r.drawFrame(*root);
                    r.setBaking(true);
                    const Apart d = apart(baked, framePixels(sdl));
                    out += std::to_string(d.mean) + " " + std::to_string(d.farShare) + " " +
                           std::to_string(pictures) + "\n";
                }
            }
        }
        const bool written = write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << got;
    ASSERT_NE(got.rfind("no", 0), 0u) << got;
    std::istringstream lines(got);
    for (const char* what : cases) {
        SCOPED_TRACE(what);
        double mean = 0, farShare = 0;
        size_t pictures = 0;
        ASSERT_TRUE(static_cast<bool>(lines >> mean >> farShare >> pictures)) << got;
        EXPECT_EQ(pictures, 1u);
        // Turned twice, hard edges may land a pixel away, as on the software renderer.
        EXPECT_LT(mean, 1.5);
        EXPECT_LT(farShare, 0.03);
    }
}

}  // namespace

namespace {

size_t differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    size_t n = a.size() != b.size() ? std::max(a.size(), b.size()) : 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
}

// SDL's software renderer stretches a scaled picture anew at every draw; one that holds its size
// is stretched once into a texture of its size on screen and copied from there. The copy must
// hold the very pixels SDL's own stretch gives, however the picture is drawn; where SDL's stretch
// would come out otherwise (cut by a clipping group, mirrored, turned) it is left to SDL.
TEST_F(RenderTest, ScaledPicturesCopiedFromTheirStretchHeldKeepTheirPixels) {
    engine::Renderer& r = *engine::app().renderer();
    // Opaque and full of detail, so that a sample taken one texel off shows.
    fixtures::writePng(dir.file("photo.png"), 37, 23, [](int x, int y) {
        return (x * 7 + y * 13) % 5 < 2 ? kRed : 0x20C040FFu | static_cast<std::uint32_t>(x * 6) << 8;
    });
    fixtures::writePng(dir.file("glass.png"), 9, 9, [](int x, int y) {
        return 0x0000FF00u | static_cast<std::uint32_t>((x * y * 29 + 40) & 0xFF);
    });
    auto sheet = greenAndWhiteSheet();
    struct Case {
        const char* what;
        std::function<void(engine::Group&)> build;
        bool fitted;
    } cases[] = {
        {"an opaque picture shrunk",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "photo.png", 14.3, 9.1);
             p->x = 40.2, p->y = 50.7;
         },
         true},
        {"an opaque picture grown, faded",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "photo.png", 131, 77);
             p->x = 150, p->y = 200, p->alpha = 0.6;
         },
         true},
        {"a see-through picture, tinted",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "glass.png", 51, 51);
             p->x = 100.4, p->y = 300.2, p->tint = {1, 0.5, 0.2, 1};
         },
         true},
        {"an atlas frame",
         [&](engine::Group& g) {
             auto p = engine::newImage(&g, sheet, 2, 33, 21);
             p->x = 70, p->y = 70;
         },
         true},
        {"text grown, embossed",
         [](engine::Group& g) {
             auto t = engine::newText(
                 &g, {.text = "слог", .x = 160, .y = 240, .font = fixtures::dejaVuSans(), .fontSize = 17});
             t->xScale = t->yScale = 1.3;
             t->embossed = true;
             t->shadow = {0.2, 0.1, 0, 1}, t->highlight = {1, 1, 0.8, 1};
         },
         true},
        {"a picture reaching past the screen's edges",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "photo.png", 400, 560);
             p->x = 150, p->y = 250;
         },
         true},
        {"a picture cut by a clipping group",
         [](engine::Group& g) {
             auto clip = engine::newGroup(&g);
             clip->x = 60, clip->y = 60, clip->clipChildren = true, clip->clipWidth = 50,
             clip->clipHeight = 40;
             auto p = engine::newImage(clip.get(), "photo.png", 77, 51);
             p->x = 30, p->y = 20;
         },
         false},
        {"a mirrored picture",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "photo.png", 51, 31);
             p->x = 100, p->y = 100, p->xScale = -1;
         },
         false},
        {"a turned picture",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "glass.png", 51, 31);
             p->x = 100, p->y = 100, p->rotation = 17;
         },
         false},
        {"a picture at its texture's size",
         [](engine::Group& g) {
             auto p = engine::newImage(&g, "photo.png", 18.5, 11.5);
             p->x = 100, p->y = 100;
         },
         false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = engine::newGroup(&stage());
        auto back = engine::newRect(root.get(), 160, 240, 320, 480);
        back->fill = {0.3, 0.3, 0.9, 1};
        c.build(*root);
        r.drawFrame(stage());
        r.drawFrame(stage());  // the same size twice: stretched once from now on
        const auto fitted = framePixels(r.sdl());
        EXPECT_EQ(r.fittedPictures() > 0, c.fitted);
        r.setFitting(false);
        r.drawFrame(stage());
        r.setFitting(true);
        EXPECT_EQ(differingPixels(fitted, framePixels(r.sdl())), 0u);
        root->removeSelf();
        r.drawFrame(stage());
        EXPECT_EQ(r.fittedPictures(), 0u) << "gone with the frame that no longer draws it";
        EXPECT_EQ(r.fittedBytes(), 0u);
    }
}

// A partial frame draws only the boxes of the pieces that changed, over scaled pictures too, and
// holds the pixels of a whole frame stretched by SDL: a piece that moves under another, or comes
// between two, redraws its own box and not the other's; one put above or below another redraws
// where they meet.
TEST_F(RenderTest, APartialFrameDrawsOnlyTheBoxesOfWhatChanged) {
    engine::Renderer& r = *engine::app().renderer();
    r.setScale(2);
    fixtures::writePng(dir.file("photo.png"), 37, 23, [](int x, int y) {
        return (x * 7 + y * 13) % 5 < 2 ? kRed : 0x20C040FFu | static_cast<std::uint32_t>(x * 6) << 8;
    });
    fixtures::writePng(dir.file("glass.png"), 9, 9, [](int x, int y) {
        return 0x0000FF00u | static_cast<std::uint32_t>((x * y * 29 + 40) & 0xFF);
    });
    auto back = engine::newImage(&stage(), "photo.png", 330, 490);
    back->x = 160, back->y = 240;
    auto eye = engine::newRect(&stage(), 150, 230, 6, 6);
    auto mark = engine::newRect(&stage(), 180, 250, 4, 4);
    mark->fill = {1, 1, 0, 1};
    mark->visible = false;
    auto glass = engine::newImage(&stage(), "glass.png", 200, 150);  // over both, see-through
    glass->x = 160, glass->y = 240;
    ASSERT_TRUE(r.drawChanges(stage(), false));
    EXPECT_FALSE(r.drawChanges(stage(), false)) << "nothing changed";
    struct Case {
        const char* what;
        std::function<void()> change;
        double mostShare;  // of the screen drawn
    } cases[] = {
        {"a piece moving under a picture drawn over it", [&] { eye->x += 1.5; }, 0.01},
        {"and again", [&] { eye->x += 1.5; }, 0.01},
        {"a piece coming between two others", [&] { mark->visible = true; }, 0.01},
        {"a piece put over all the others", [&] { eye->toFront(); }, 0.01},
        {"a picture put under the backdrop", [&] { glass->toBack(); }, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_TRUE(r.drawChanges(stage(), false));
        EXPECT_LE(r.changeStats().lastShare, c.mostShare);
        SDL_SetRenderTarget(r.sdl(), r.keptFrame());
        const auto kept = framePixels(r.sdl());
        SDL_SetRenderTarget(r.sdl(), nullptr);
        r.setFitting(false);
        r.drawFrame(stage());
        r.setFitting(true);
        EXPECT_EQ(differingPixels(kept, framePixels(r.sdl())), 0u);
    }
}

}  // namespace
