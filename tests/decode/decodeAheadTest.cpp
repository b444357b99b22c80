// Pictures decoded ahead: each screen that leads to another decodes, while it rests, the pictures
// of that screen's first frame, and the lists they decode hold what that first frame draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../play/playFixture.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scenes/launch.h"
#include "scenes/mainScene.h"
#include "scenes/registry.h"
#include "scenes/selectLevel.h"
#include "scenes/selectPack.h"
#include "scripts/data/db.h"

namespace {

class DecodeAhead : public play_test::PlayTest {
protected:
    void SetUp() override {
        boot(360, 640);
        setSetting("policyAndTerms", 1);
        setSetting("playerAge", 20);
        zorvel::registerAllScenes();
    }

    // The pictures decoded so far, uploaded as a frame would.
    engine::Renderer& decoded() {
        auto* r = engine::app().renderer();
        r->waitForDecodes();
        r->uploadDecoded();
        return *r;
    }
    void expectHeld(const std::vector<std::string>& files, const std::string& why) {
        auto& r = decoded();
        for (const auto& f : files) EXPECT_TRUE(r.holdsImage(f)) << f << ": " << why;
    }

    // The picture files the current scene's frame draws; atlases only when `atlases`.
    static std::set<std::string> drawnPictures(bool atlases) {
        std::set<std::string> out;
        const auto* scene = engine::scenes().findScene(engine::scenes().getSceneName("current"));
        if (scene) collect(const_cast<engine::Scene*>(scene)->view(), atlases, out);
        return out;
    }
    static void collect(const engine::Node& node, bool atlases, std::set<std::string>& out) {
        if (!node.visible || node.alpha <= 0) return;
        if (node.kind() == engine::NodeKind::Image) {
            const auto& image = static_cast<const engine::Image&>(node);
            if (image.sheet && atlases) out.insert(image.sheet->file());
            if (!image.sheet && !image.file.empty()) out.insert(image.file);
        } else if (node.kind() == engine::NodeKind::Group || node.kind() == engine::NodeKind::ScrollView) {
            for (const auto& child : static_cast<const engine::Group&>(node).children())
                collect(*child, atlases, out);
        }
    }
    static std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }
};

TEST_F(DecodeAhead, TheLaunchDecodesTheMainMenuWhileItShows) {
    auto launch = zorvel::newLaunch();
    auto view = engine::newGroup();
    launch->create(*view, engine::Params::object());
    expectHeld(zorvel::mainScene::picturesOfMainScene(), "asked for by the launch");
    launch->destroy();
}

// A window's launch waits, with its picture showing, until the menu's pictures are decoded, so the
// menu's first frame does not stall on them.
TEST_F(DecodeAhead, AWindowsLaunchOpensTheMainMenuOnceItsPicturesAreDecoded) {
    engine::setPictureWantedHook(
        [](const std::string& file) { engine::app().renderer()->requestImage(file); });
    run("goto launch");
    for (int i = 0; i < 400 && engine::scenes().getSceneName("current") != "mainScene"; ++i) {
        // The decoders work in real time, the clock here only when told.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        advance(10);
    }
    ASSERT_EQ(engine::scenes().getSceneName("current"), "mainScene");
    for (const auto& file : zorvel::mainScene::picturesOfMainScene())
        EXPECT_TRUE(engine::app().decodedAhead(file)) << file;
    engine::setPictureWantedHook(nullptr);
}

TEST_F(DecodeAhead, TheMainMenuDecodesPackSelectionAndPackSelectionTheWayBack) {
    run("goto mainScene");
    advance(1000);
    expectHeld(zorvel::selectPack::picturesOfPackSelection(), "decoded while the menu rests");
    // Everything the menu draws is on its list, so the trip back finds it decoded.
    const auto listed = asSet(zorvel::mainScene::picturesOfMainScene());
    for (const auto& f : drawnPictures(true)) EXPECT_TRUE(listed.count(f)) << f << " drawn, not listed";

    run("tapName playBtn");
    advance(1500);
    ASSERT_EQ(currentName(), "selectPack");
    // The menu's scene is gone and its own pictures with it once a frame has drawn the change.
    engine::app().screenshot((data / "shot.png").string());
    EXPECT_FALSE(engine::app().renderer()->holdsImage("images/mm_bg.jpg"));
    advance(500);
    expectHeld(zorvel::mainScene::picturesOfMainScene(), "decoded for the back button");
}

// Every text measure a build asks for, passed on to the measurer in use.
class RecordingMeasurer : public engine::TextMeasurer {
public:
    explicit RecordingMeasurer(engine::TextMeasurer& inner) : inner_(inner) {}
    engine::TextSize measure(const std::string& text, const std::string& font, double fontSize,
                             double wrapWidth) override {
        asked.insert(text + "|" + font + "|" + std::to_string(fontSize) + "|" + std::to_string(wrapWidth));
        return inner_.measure(text, font, fontSize, wrapWidth);
    }
    std::set<std::string> asked;

private:
    engine::TextMeasurer& inner_;
};

// The main menu builds the pack selection once off the stage while it rests, so that the fonts and
// glyphs its tap needs are loaded: every text that build measures was measured before it, and
// what the player then sees is what a pack selection opened without the rehearsal shows.
TEST_F(DecodeAhead, TheMainMenuRehearsesPackSelectionsTextsAndThePackSelectionIsTheSame) {
    sql("UPDATE level SET open = 1, completed = 1 WHERE pack = 1 AND level <= 3");
    engine::FixedAdvanceMeasurer fixed;
    auto recorder = std::make_shared<RecordingMeasurer>(fixed);
    engine::setTextMeasurer(recorder);
    auto shownTree = [] { return nlohmann::json::parse(engine::app().dumpTree())["tree"]; };

    run("goto selectPack");
    advance(1000);
    const auto builtAlone = recorder->asked;
    const auto alone = shownTree();

    recorder->asked.clear();
    run("goto mainScene");
    advance(1000);
    const auto atRest = recorder->asked;
    EXPECT_TRUE(std::includes(atRest.begin(), atRest.end(), builtAlone.begin(), builtAlone.end()))
        << "the resting menu measured every text the pack selection measures";

    recorder->asked.clear();
    run("tapName playBtn");
    advance(1000);
    ASSERT_EQ(currentName(), "selectPack");
    const auto onTap = recorder->asked;
    EXPECT_TRUE(std::includes(atRest.begin(), atRest.end(), onTap.begin(), onTap.end()))
        << "nothing the tap's build measured was new";
    EXPECT_EQ(shownTree(), alone) << "the pack selection is the same after a rehearsal";
    engine::setTextMeasurer(nullptr);
}

TEST_F(DecodeAhead, LevelSelectionDecodesTheLevelToGoOnWith) {
    // Levels 1 to 3 completed, 4 open: the fourth is the one to go on with.
    for (int level = 1; level <= 4; ++level) zorvel::db().openLevel(1, level);
    for (int level = 1; level <= 3; ++level)
        sql("UPDATE level SET completed = 1 WHERE pack = 1 AND level = " + std::to_string(level));
    run("goto selectLevel {\"pack\":1}");
    advance(1000);
    auto* s = dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->levelToGoOn(), 4);
    const auto pictures = zorvel::gameScene::picturesOfGameScene(1, 4);
    expectHeld(pictures, "decoded while the grid rests");

    // The list is exactly what the level's frame draws beside its atlases.
    run("tapName levelCell_4");
    advance(100);
    ASSERT_EQ(currentName(), "gameScene");
    EXPECT_EQ(drawnPictures(false), asSet(pictures));
}

TEST_F(DecodeAhead, NothingIsDecodedForAPackWithEveryLevelCompleted) {
    sql("UPDATE level SET open = 1, completed = 1 WHERE pack = 1");
    run("goto selectLevel {\"pack\":1}");
    advance(1000);
    auto* s = dynamic_cast<zorvel::selectLevel*>(engine::scenes().findScene("selectLevel"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->levelToGoOn(), 0);
    EXPECT_EQ(s->decoder().decodedCount(), 0u);
}

}  // namespace
