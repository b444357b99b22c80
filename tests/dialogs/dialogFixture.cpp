#include "dialogFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/app.h"
#include "platform/system.h"
#include "scenes/mainScene.h"
#include "scenes/registry.h"
#include "scripts/ads/ads.h"
#include "scripts/core/atlases.h"
#include "scripts/core/gv.h"
#include "scripts/core/translations.h"

namespace dialogs_test {

namespace {
// The main menu as the dialogs see it before it is built: a scene that notes how it was asked
// for and removes the scene it replaces.
class MainStandIn : public engine::Scene {
public:
    void create(engine::Group&, const engine::Params& params) override {
        play_test::PlayTest::asked().push_back({"mainScene", params});
    }
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        // Removal is limited to the Will phase without a parent scene; the name check keeps the
        // menu from removing itself when it follows itself.
        if (phase == engine::Phase::Will && parentScene() == nullptr) {
            const auto previous = s.getSceneName("previous");
            if (!previous.empty() && previous != "mainScene") s.removeScene(previous);
        }
    }
    bool backBtnFunc() override { return true; }
};
}  // namespace

void DialogTest::bootDialogs(int pixelWidth, int pixelHeight) {
    boot(pixelWidth, pixelHeight);
    zorvel::registerAllScenes();
    // Must come after registerAllScenes(), because the later registration of a name is the one
    // that counts.
    engine::scenes().registerScene("mainScene", [] { return std::make_unique<MainStandIn>(); });
}

void DialogTest::openMenu(bool allLevelsComplete) {
    engine::scenes().registerScene("mainScene", zorvel::newMainScene);
    openScreen("mainScene", {{"allLevelsComplete", allLevelsComplete}});
}

void DialogTest::openScreen(const std::string& name, const engine::Params& params) {
    engine::scenes().gotoScene(name, {.params = params});
    advance(1000);
}

void DialogTest::overlay(const std::string& name, const engine::Params& params) {
    engine::scenes().showOverlay(name, {.params = params, .isModal = true});
    advance(20);
}

engine::Group* DialogTest::overlayView() const {
    auto* o = engine::scenes().overlayScene();
    return o ? &o->view() : nullptr;
}

int DialogTest::countNamed(const std::string& name) {
    int n = 0;
    // A hidden group is still descended into, since each node answers for its own visibility.
    std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
        if (node.name == name && node.shownOnScreen()) ++n;
        if (node.kind() == engine::NodeKind::Group || node.kind() == engine::NodeKind::ScrollView)
            for (const auto& c : static_cast<const engine::Group&>(node).children()) walk(*c);
    };
    walk(engine::stage());
    return n;
}

std::string DialogTest::textOf(const std::string& name) const {
    auto* view = overlayView();
    if (!view) return "";
    auto* node = engine::findByName(*view, name);
    // The cast turns a missing node into null as well, so no such node and a node that is not text
    // both give "".
    auto* text = dynamic_cast<engine::Text*>(node);
    return text ? text->text() : "";
}

int DialogTest::dialogFrame(const std::string& name) {
    return zorvel::getFrameIndex(*zorvel::gv().dialogSpriteInfo, name).value_or(-1);
}

void DialogTest::setTexts(const std::map<std::string, std::string>& ruTexts) {
    std::ifstream in(std::filesystem::path(ZORVEL_ASSETS_DIR) / "texts.json");
    nlohmann::json table = nlohmann::json::parse(in);
    for (const auto& [key, text] : ruTexts) {
        // Both languages get the same text, so the result does not depend on which of them is
        // active; keys not listed keep their shipped texts.
        table[key]["ru"] = text;
        table[key]["en"] = text;
    }
    ASSERT_TRUE(zorvel::translations().loadJson(table.dump()));
}

void DialogTest::TearDown() {
    play_test::PlayTest::TearDown();
    zorvel::resetTranslations();
}

void DialogTest::startAds(bool videoLoaded) {
    zorvel::ads().init({.smartBanners = false,
                        .platform = "android",
                        .adsShow = 1,
                        .keyAndroid = "key",
                        .keyIOS = "key",
                        .testMode = false,
                        .playerAge = 20});
    // Set on the fake itself, so a test can flip it later without another init.
    fakeAds->videoLoaded = videoLoaded;
}

std::string DialogTest::lastURL() {
    return engine::sys().lastOpenedURL();
}

}  // namespace dialogs_test
