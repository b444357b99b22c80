// Image textures have an owner and a budget: a scene's pictures go with the scene (atlases stay
// for the next screen), the least recently drawn unused ones go first when the budget is exceeded, and a
// picture decoded on a worker ahead of its first draw is uploaded by that frame, or between frames
// by the window.
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures.h"
#include "platform/app.h"
#include "platform/core_testing.h"
#include "platform/render.h"
#include "platform/scenes.h"

namespace {

atlas::Description oneFrame() {
    atlas::Description d;
    d.sheet.frames.push_back({0, 0, 8, 8});
    return d;
}

// A renderer of its own on a small software frame; pictures are 8 x 8 (256 bytes each).
class TextureLife : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetCoreForTests();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<engine::Renderer>(sdl, std::make_shared<engine::TextEngine>());
        for (const char* name : {"a.png", "b.png", "c.png", "atlas.png"})
            fixtures::writePng(dir.file(name), 8, 8, [](int, int) { return 0x00FF00FFu; });
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        engine::resetCoreForTests();
    }
    std::string file(const char* name) const { return dir.file(name); }
    static constexpr size_t kPicture = 8 * 8 * 4;

    fixtures::TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_F(TextureLife, APictureGoesWithItsSceneAndOneDecodedAheadWaitsForItsScreen) {
    auto root = engine::newGroup();
    auto sceneA = engine::newGroup(root.get());
    engine::newImage(sceneA.get(), file("a.png"), 8, 8);
    renderer->requestImage(file("b.png"));  // for the screen that comes next
    renderer->waitForDecodes();
    renderer->drawFrame(*root);
    EXPECT_TRUE(renderer->holdsImage(file("a.png")));

    // Hidden, the scene still exists and keeps its picture.
    sceneA->visible = false;
    auto overlay = engine::newGroup(root.get());
    renderer->drawFrame(*root);
    EXPECT_TRUE(renderer->holdsImage(file("a.png")));

    // Gone: its picture goes; the one decoded ahead for a screen still to come stays.
    sceneA->removeSelf();
    auto sceneB = engine::newGroup(root.get());
    engine::newImage(sceneB.get(), file("c.png"), 8, 8);
    renderer->drawFrame(*root);
    EXPECT_FALSE(renderer->holdsImage(file("a.png")));
    EXPECT_TRUE(renderer->holdsImage(file("b.png")));
    EXPECT_TRUE(renderer->holdsImage(file("c.png")));
    EXPECT_EQ(renderer->imageTextureBytes(), 2 * kPicture);

    // Drawn again later, it comes back.
    engine::newImage(sceneB.get(), file("a.png"), 8, 8);
    renderer->drawFrame(*root);
    EXPECT_TRUE(renderer->holdsImage(file("a.png")));
}

TEST_F(TextureLife, APictureAskedForAgainAsItsSceneGoesStaysForTheNextScreen) {
    auto root = engine::newGroup();
    auto sceneA = engine::newGroup(root.get());
    engine::newImage(sceneA.get(), file("a.png"), 8, 8);
    engine::newImage(sceneA.get(), file("b.png"), 8, 8);
    renderer->drawFrame(*root);
    // The screen coming in leads back to A and asks for its first picture ahead.
    renderer->requestImage(file("a.png"));
    root->remove(sceneA.get());
    engine::newImage(engine::newGroup(root.get()).get(), file("c.png"), 8, 8);
    renderer->drawFrame(*root);
    EXPECT_TRUE(renderer->holdsImage(file("a.png"))) << "kept, not decoded again for the way back";
    EXPECT_FALSE(renderer->holdsImage(file("b.png")));
}

TEST_F(TextureLife, TheBudgetEvictsTheLeastRecentlyDrawnAndKeepsAnAtlasInUse) {
    auto root = engine::newGroup();
    auto layer = engine::newGroup(root.get());  // scenes hang on the stage's layers
    auto scene = engine::newGroup(layer.get());
    // An atlas the scene uses, hidden for now, so it is the least recently drawn of all.
    auto sheet = std::make_shared<const engine::ImageSheet>(file("atlas.png"), oneFrame());
    auto frame = engine::newImage(scene.get(), sheet, 1, 8, 8);
    renderer->drawFrame(*root);
    frame->visible = false;
    // The scene shows a, then b, then c in one place, all within one scene.
    auto shown = engine::newImage(scene.get(), file("a.png"), 8, 8);
    renderer->drawFrame(*root);
    for (const char* name : {"b.png", "c.png"}) {
        shown->removeSelf();
        shown = engine::newImage(scene.get(), file(name), 8, 8);
        renderer->drawFrame(*root);
    }
    EXPECT_EQ(renderer->cachedImageTextures(), 4u) << "within the default budget, nothing goes";

    renderer->setImageBudget(3 * kPicture);
    renderer->drawFrame(*root);
    EXPECT_FALSE(renderer->holdsImage(file("a.png"))) << "the least recently drawn unused picture goes first";
    EXPECT_TRUE(renderer->holdsImage(file("b.png")));
    EXPECT_TRUE(renderer->holdsImage(file("c.png")));

    // A budget smaller than what is in use keeps what is in use: the atlas and c.
    renderer->setImageBudget(kPicture);
    renderer->drawFrame(*root);
    EXPECT_FALSE(renderer->holdsImage(file("b.png")));
    EXPECT_TRUE(renderer->holdsImage(file("atlas.png")));
    EXPECT_TRUE(renderer->holdsImage(file("c.png")));
}

// Every screen draws from the same few atlases: one left behind by its scene stays for the next
// screen that draws from it, until the budget needs the room.
TEST_F(TextureLife, AnAtlasOutlivesItsSceneWithinTheBudget) {
    auto root = engine::newGroup();
    auto sceneA = engine::newGroup(root.get());
    auto sheet = std::make_shared<const engine::ImageSheet>(file("atlas.png"), oneFrame());
    engine::newImage(sceneA.get(), sheet, 1, 8, 8);
    engine::newImage(sceneA.get(), file("a.png"), 8, 8);
    renderer->drawFrame(*root);

    sceneA->removeSelf();
    auto sceneB = engine::newGroup(root.get());
    engine::newImage(sceneB.get(), file("b.png"), 8, 8);
    renderer->drawFrame(*root);
    EXPECT_FALSE(renderer->holdsImage(file("a.png"))) << "a picture goes with its scene";
    EXPECT_TRUE(renderer->holdsImage(file("atlas.png")));

    renderer->setImageBudget(kPicture);
    renderer->drawFrame(*root);
    EXPECT_FALSE(renderer->holdsImage(file("atlas.png"))) << "unused, it gives way to the budget";
    EXPECT_TRUE(renderer->holdsImage(file("b.png")));
}

TEST_F(TextureLife, ADecodeAskedForEarlyFinishesBeforeTheFirstDraw) {
    renderer->requestImage(file("a.png"));
    renderer->requestImage(file("a.png"));  // asked twice, decoded once
    renderer->waitForDecodes();
    auto root = engine::newGroup();
    engine::newImage(root.get(), file("a.png"), 8, 8);
    engine::newImage(root.get(), file("b.png"), 8, 8);  // nobody asked: the frame puts it first
    renderer->drawFrame(*root);
    const auto stats = renderer->decodeStats();
    EXPECT_GE(stats.ready, 1u);
    EXPECT_EQ(stats.ready + stats.waited + stats.onTheSpot, 2u) << "each taken once";
    EXPECT_EQ(stats.movedAhead, 1u) << "only the picture still to decode";
    EXPECT_EQ(renderer->drawStats().unblendedImages, 2u) << "both drawn, found opaque on the worker";

    // A missing picture asked for early is reported like any other.
    renderer->requestImage(file("nowhere.png"));
    renderer->waitForDecodes();
    EXPECT_EQ(renderer->imageTexture(file("nowhere.png")), nullptr);
    EXPECT_TRUE(renderer->missingFiles().count(file("nowhere.png")));
}

// Between frames the window uploads what the workers finished, within a time budget; the
// frame that then shows those pictures takes nothing more from the decoder and looks the same
// as one that uploads them itself.
TEST_F(TextureLife, PicturesUploadedBetweenFramesAreDrawnAsIfTheFrameHadUploadedThem) {
    // Pictures of their own, each a different pattern, so that a mix-up shows.
    const std::vector<std::string> files = {file("p1.png"), file("p2.png"), file("p3.png")};
    for (size_t i = 0; i < files.size(); ++i)
        fixtures::writePng(files[i], 8, 8, [i](int x, int y) {
            return ((x + y + static_cast<int>(i)) % 3 == 0 ? 0xFF000000u >> (8 * i) : 0x202020FFu) | 0xFFu;
        });
    auto root = engine::newGroup();
    for (size_t i = 0; i < files.size(); ++i) {
        auto image = engine::newImage(root.get(), files[i], 16, 16);
        image->x = 10 + 20.0 * i;
        image->y = 10 + 10.0 * i;
        image->rotation = 20.0 * i;  // turned too: drawn as triangles, not copied
    }

    EXPECT_FALSE(renderer->uploadDecodedFor(0)) << "nothing asked for";
    for (const auto& f : files) renderer->requestImage(f);
    renderer->waitForDecodes();
    EXPECT_TRUE(renderer->uploadDecodedFor(0)) << "a budget of nothing still uploads one, and two wait";
    EXPECT_EQ(renderer->cachedImageTextures(), 1u);
    EXPECT_FALSE(renderer->uploadDecodedFor(1000)) << "the rest fit the budget";
    for (const auto& f : files) EXPECT_TRUE(renderer->holdsImage(f)) << f;
    const auto before = renderer->decodeStats();
    renderer->drawFrame(*root);
    const auto after = renderer->decodeStats();
    EXPECT_EQ(after.ready + after.waited + after.onTheSpot, before.ready + before.waited + before.onTheSpot)
        << "the frame found every picture uploaded";

    // The same tree with a renderer that uploads in its frame.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* otherSdl = SDL_CreateSoftwareRenderer(other);
    {
        engine::Renderer plain(otherSdl, std::make_shared<engine::TextEngine>());
        for (const auto& f : files) plain.requestImage(f);
        plain.waitForDecodes();
        plain.drawFrame(*root);
    }
    ASSERT_EQ(surface->pitch, other->pitch);
    EXPECT_EQ(std::memcmp(surface->pixels, other->pixels, static_cast<size_t>(surface->pitch) * surface->h),
              0);
    SDL_DestroyRenderer(otherSdl);
    SDL_FreeSurface(other);
}

TEST_F(TextureLife, NodesAndAtlasesStartTheirDecodeWhenTheyAreMade) {
    std::vector<std::string> wanted;
    engine::setPictureWantedHook([&](const std::string& f) { wanted.push_back(f); });
    auto root = engine::newGroup();
    engine::newImage(root.get(), file("a.png"), 8, 8);
    auto sheet = std::make_shared<const engine::ImageSheet>(file("atlas.png"), oneFrame());
    engine::setPictureWantedHook(nullptr);
    EXPECT_EQ(wanted, (std::vector<std::string>{file("a.png"), file("atlas.png")}));
}

}  // namespace

namespace {

// A scene of the app's own scene manager showing one picture.
class Shows : public engine::Scene {
public:
    explicit Shows(std::string file) : file_(std::move(file)) {}
    void create(engine::Group& view, const engine::Params&) override {
        engine::newImage(&view, file_, 20, 20);
    }

private:
    std::string file_;
};

TEST(TextureOwner, ASceneThatEndsTakesItsPicturesWithIt) {
    engine::resetCoreForTests();
    fixtures::TempDir dir;
    fixtures::writePng(dir.file("first.png"), 8, 8, [](int, int) { return 0xFF0000FFu; });
    fixtures::writePng(dir.file("second.png"), 8, 8, [](int, int) { return 0x0000FFFFu; });
    engine::AppOptions o;
    o.screenWidth = 320;
    o.screenHeight = 480;
    o.resourceDir = dir.path().string();
    engine::app().startHeadless(o);
    engine::scenes().registerScene("first", [] { return std::make_unique<Shows>("first.png"); });
    engine::scenes().registerScene("second", [] { return std::make_unique<Shows>("second.png"); });
    auto* r = engine::app().renderer();
    engine::scenes().gotoScene("first");
    EXPECT_EQ(engine::app().screenshot(dir.file("shot.png")), "");
    EXPECT_TRUE(r->holdsImage("first.png"));

    engine::scenes().gotoScene("second");
    EXPECT_EQ(engine::app().screenshot(dir.file("shot.png")), "");
    EXPECT_TRUE(r->holdsImage("first.png")) << "the scene left behind still exists";
    engine::scenes().removeScene("first");
    EXPECT_EQ(engine::app().screenshot(dir.file("shot.png")), "");
    EXPECT_FALSE(r->holdsImage("first.png"));
    EXPECT_TRUE(r->holdsImage("second.png"));
    engine::app().shutdown();
    engine::resetCoreForTests();
}

}  // namespace

namespace {

// A picture a frame needs now goes ahead of everything asked for earlier: with one worker and a
// long queue of large pictures, it is decoded next rather than after them.
TEST(ImageDecoderQueue, APictureNeededNowJumpsTheQueue) {
    fixtures::TempDir dir;
    constexpr int kQueued = 12;
    std::vector<std::string> queued;
    for (int i = 0; i < kQueued; ++i) {
        queued.push_back(dir.file(("q" + std::to_string(i) + ".png").c_str()));
        fixtures::writePng(queued.back(), 600, 600, [i](int x, int y) {
            return static_cast<Uint32>((x * 7 + y * 13 + i) * 2654435761u) | 0xFFu;
        });
    }
    const std::string now = dir.file("now.png");
    fixtures::writePng(now, 8, 8, [](int, int) { return 0x00FF00FFu; });

    engine::ImageDecoder decoder(1);
    for (const auto& f : queued) decoder.request(f);
    decoder.requestFirst({now, queued.back()});
    EXPECT_EQ(decoder.stats().movedAhead, 2u) << "one new, one moved from the back";
    size_t before = 0;
    bool found = false;
    std::vector<std::string> order;
    while (!found) {
        for (auto& [path, d] : decoder.takeFinished()) {
            if (path == now)
                found = true;
            else if (!found)
                ++before;
            order.push_back(path);
            if (d.surface) SDL_FreeSurface(d.surface);
        }
    }
    // At most the picture the worker had begun, and on a slow start the one after it.
    EXPECT_LE(before, 2u);
    decoder.waitIdle();
    for (auto& [path, d] : decoder.takeFinished()) {
        order.push_back(path);
        if (d.surface) SDL_FreeSurface(d.surface);
    }
    EXPECT_EQ(order.size(), static_cast<size_t>(kQueued + 1)) << "each decoded once";
}

}  // namespace
