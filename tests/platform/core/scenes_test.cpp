#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "coreFixture.h"
#include "platform/input.h"
#include "platform/scenes.h"

using namespace engine;

namespace {

// A scene that writes every lifecycle call into a shared log and runs optional hooks.
struct Hooks {
    // A hook that is not set stays empty and has to be tested before use, because calling an empty
    // std::function throws.
    std::function<void(Scene&, const Params&)> create{}, showWill{}, showDid{};
    std::function<void(Scene&)> hideWill{}, back{};
};

class Recorder : public Scene {
public:
    Recorder(std::vector<std::string>& log, Hooks hooks) : log_(log), hooks_(std::move(hooks)) {}
    void create(Group& view, const Params& p) override {
        log_.push_back(sceneName() + ":create");
        (void)view;
        if (hooks_.create) hooks_.create(*this, p);
    }
    void show(Phase phase, const Params& p) override {
        log_.push_back(sceneName() + (phase == Phase::Will ? ":showWill" : ":showDid"));
        auto& hook = phase == Phase::Will ? hooks_.showWill : hooks_.showDid;
        if (hook) hook(*this, p);
    }
    void hide(Phase phase) override {
        log_.push_back(sceneName() + (phase == Phase::Will ? ":hideWill" : ":hideDid"));
        if (phase == Phase::Will && hooks_.hideWill) hooks_.hideWill(*this);
    }
    void destroy() override { log_.push_back(sceneName() + ":destroy"); }
    bool backBtnFunc() override {
        log_.push_back(sceneName() + ":back");
        if (hooks_.back) hooks_.back(*this);
        backs_ += 1;  // touches the object after the hook: it must still be alive
        return true;
    }

private:
    std::vector<std::string>& log_;
    Hooks hooks_;
    int backs_ = 0;
};

class ScenesTest : public CoreTest {
protected:
    std::vector<std::string> log;
    // The hooks are captured by value because the argument is gone by the time the factory runs.
    // Each run builds a new recorder, so a scene that was destroyed and is shown again starts
    // afresh.
    void add(const std::string& name, Hooks hooks = {}) {
        scenes().registerScene(name, [this, hooks] { return std::make_unique<Recorder>(log, hooks); });
    }
    // Empties the log as it returns it, so each check sees only what was logged since the last
    // one.
    std::vector<std::string> take() { return std::exchange(log, {}); }
    using V = std::vector<std::string>;
};

// The new scene is created before the old one hears anything. Both then get their Will calls, the
// old scene first, and after that their Did calls in the same order. With no effect given, all of
// this happens inside gotoScene.
TEST_F(ScenesTest, GotoRunsTheLifecycleInOrderAndPassesParameters) {
    Params seen;
    add("a");
    add("b", {.create = [&](Scene&, const Params& p) { seen = p; }});
    scenes().gotoScene("a");
    EXPECT_EQ(take(), (V{"a:create", "a:showWill", "a:showDid"}));
    scenes().gotoScene("b", {.params = {{"pack", 3}}});
    EXPECT_EQ(take(), (V{"b:create", "a:hideWill", "b:showWill", "a:hideDid", "b:showDid"}));
    EXPECT_EQ(seen["pack"], 3);
    EXPECT_EQ(scenes().getSceneName("current"), "b");
    EXPECT_EQ(scenes().getSceneName("previous"), "a");
    EXPECT_EQ(scenes().getSceneName("overlay"), "");
    EXPECT_FALSE(scenes().findScene("a")->view().visible);
    EXPECT_TRUE(scenes().currentScene()->view().visible);

    scenes().gotoScene("a");  // still exists: shown again, not created again
    EXPECT_EQ(take(), (V{"b:hideWill", "a:showWill", "b:hideDid", "a:showDid"}));
    scenes().gotoScene("a");  // already current
    EXPECT_TRUE(take().empty());
    EXPECT_THROW(scenes().gotoScene("nowhere"), std::out_of_range);
}

TEST_F(ScenesTest, ASceneRemovingThePreviousOneInShowWillFinishesItsHideFirst) {
    add("a");
    add("b",
        {.showWill = [](Scene&, const Params&) { scenes().removeScene(scenes().getSceneName("previous")); }});
    scenes().gotoScene("a");
    // The timer gets this pointer as its owner while the scene exists; afterwards the test must
    // not follow it, since the lifetime goes with the scene. The scene is destroyed at time 0, so
    // the timer due at 100 has to be gone when the clock reaches 200.
    Lifetime* aLife = &scenes().findScene("a")->lifetime();
    int fired = 0;
    timeline().after(
        100, [&] { ++fired; }, aLife);
    take();
    scenes().gotoScene("b");
    EXPECT_EQ(take(), (V{"b:create", "a:hideWill", "b:showWill", "a:hideDid", "a:destroy", "b:showDid"}));
    EXPECT_EQ(scenes().findScene("a"), nullptr);
    timeline().advance(200);
    EXPECT_EQ(fired, 0);  // the scene's timers ended with it

    scenes().removeScene("b");  // the current scene stays
    EXPECT_NE(scenes().findScene("b"), nullptr);
    // A name with no scene behind it is ignored here, whereas gotoScene throws for a name that was
    // not registered.
    scenes().removeScene("never made");
    EXPECT_TRUE(take().empty());
}

TEST_F(ScenesTest, ARelaySceneMovingOnFromItsCreateRunsAfterItsOwnArrival) {
    add("levelEnd");
    add("load", {.create = [](Scene&, const Params& p) {
            // Inside create, "previous" already names the scene being left. Removing it brings its
            // hideDid and destroy forward, ahead of load:showWill, while the gotoScene on the next
            // line is held until load:showDid has run.
            scenes().removeScene(scenes().getSceneName("previous"));
            scenes().gotoScene("gameScene", {.params = p});
        }});
    Params gameParams;
    add("gameScene",
        {.create = [&](Scene&, const Params& p) { gameParams = p; },
         .showWill = [](Scene&, const Params&) { scenes().removeScene(scenes().getSceneName("previous")); }});
    scenes().gotoScene("levelEnd");
    take();
    scenes().gotoScene("load", {.params = {{"level", 2}}});
    EXPECT_EQ(take(), (V{"load:create", "levelEnd:hideWill", "levelEnd:hideDid", "levelEnd:destroy",
                         "load:showWill", "load:showDid", "gameScene:create", "load:hideWill",
                         "gameScene:showWill", "load:hideDid", "load:destroy", "gameScene:showDid"}));
    EXPECT_EQ(gameParams["level"], 2);
    EXPECT_EQ(scenes().getSceneName("current"), "gameScene");
    // The name of the previous scene is remembered although the scene itself has been destroyed,
    // as the findScene check for "load" shows.
    EXPECT_EQ(scenes().getSceneName("previous"), "load");
    EXPECT_EQ(scenes().findScene("levelEnd"), nullptr);
    EXPECT_EQ(scenes().findScene("load"), nullptr);
}

TEST_F(ScenesTest, OverlaysReplaceEachOtherAndGoWithTheScene) {
    add("game");
    add("menu");
    add("pause");
    add("help");
    scenes().gotoScene("game");
    take();
    scenes().showOverlay("pause");
    EXPECT_EQ(take(), (V{"pause:create", "pause:showWill", "pause:showDid"}));
    EXPECT_EQ(scenes().getSceneName("overlay"), "pause");
    EXPECT_EQ(scenes().overlayScene()->parentScene(), scenes().findScene("game"));
    // With overlays the old one is hidden and destroyed before the next is created, the reverse of
    // gotoScene, which creates first. Going to another scene also clears the overlay away before
    // the new scene's create.
    scenes().showOverlay("help");
    EXPECT_EQ(take(), (V{"pause:hideWill", "pause:hideDid", "pause:destroy", "help:create", "help:showWill",
                         "help:showDid"}));
    scenes().gotoScene("menu");
    EXPECT_EQ(take(), (V{"help:hideWill", "help:hideDid", "help:destroy", "menu:create", "game:hideWill",
                         "menu:showWill", "game:hideDid", "menu:showDid"}));
    EXPECT_EQ(scenes().getSceneName("overlay"), "");
    scenes().hideOverlay();  // nothing shown: nothing happens
    EXPECT_TRUE(take().empty());
}

TEST_F(ScenesTest, TheBackKeyReachesOnlyTheOverlayWhileOneIsShown) {
    add("game");
    add("pause", {.back = [](Scene&) { scenes().hideOverlay(); }});
    scenes().gotoScene("game");
    scenes().showOverlay("pause");
    take();
    scenes().handleBackKey();  // the overlay closes itself from its own back action
    EXPECT_EQ(take(), (V{"pause:back", "pause:hideWill", "pause:hideDid", "pause:destroy"}));
    scenes().handleBackKey();
    EXPECT_EQ(take(), (V{"game:back"}));

    resetCoreForTests();
    scenes().handleBackKey();  // no scene at all: nothing to do, and no crash
    EXPECT_TRUE(take().empty());
}

TEST_F(ScenesTest, AnOverlaySlidingAwayNoLongerAnswersTheBackKey) {
    int gameResumed = 0;
    add("game");
    add("pause", {.back = [&](Scene&) {
            ++gameResumed;  // what a pause overlay's back does: resume the game and slide away
            scenes().hideOverlay("slideDown", 300);
        }});
    scenes().gotoScene("game");
    scenes().showOverlay("pause");
    take();
    scenes().handleBackKey();
    timeline().advance(100);
    scenes().handleBackKey();  // pressed again while the overlay is still sliding down
    EXPECT_EQ(gameResumed, 1) << "the overlay on its way out acted on the back key again";
    // The second press is swallowed altogether: the sliding overlay does not act on it, and there
    // is no game:back either. The key returns to the scene once the overlay is destroyed at 300
    // ms.
    EXPECT_EQ(take(), (V{"pause:back", "pause:hideWill"}));
    timeline().advance(200);
    EXPECT_EQ(take(), (V{"pause:hideDid", "pause:destroy"}));
    scenes().handleBackKey();
    EXPECT_EQ(take(), (V{"game:back"}));
}

TEST_F(ScenesTest, AModalOverlayTakesEveryTouchAndANonModalOneLetsThemThrough) {
    int sceneTouches = 0, overlayTouches = 0;
    add("game", {.create = [&](Scene& s, const Params&) {
            auto r = newRect(&s.view(), 160, 240, 320, 480);
            r->onTouch = [&](const TouchEvent&) { return ++sceneTouches, true; };
        }});
    add("dialog", {.create = [&](Scene& s, const Params&) {
            auto ok = newRect(&s.view(), 160, 300, 50, 20);
            ok->onTouch = [&](const TouchEvent&) { return ++overlayTouches, true; };
        }});
    // Each screen is tapped once it has appeared.
    auto appeared = [] { timeline().advance(SceneManager::kAppearMs); };
    scenes().gotoScene("game");
    appeared();
    auto tap = [](Point p) {
        touches().dispatch(TouchPhase::Began, 0, p, 0);
        touches().dispatch(TouchPhase::Ended, 0, p, 0);
    };
    struct Case {
        bool modal;
        int sceneAfterTapOutside;
    };
    for (Case c : {Case{true, 0}, Case{false, 1}}) {
        sceneTouches = overlayTouches = 0;
        scenes().showOverlay("dialog", {.isModal = c.modal});
        appeared();
        tap({20, 20});
        EXPECT_EQ(sceneTouches, c.sceneAfterTapOutside * 2) << c.modal;  // began and ended
        tap({160, 300});
        EXPECT_EQ(overlayTouches, 2) << c.modal;
        scenes().hideOverlay();
        appeared();
    }
    sceneTouches = 0;
    tap({20, 20});
    EXPECT_EQ(sceneTouches, 2);  // the blocker went with the overlay
}

TEST_F(ScenesTest, AnOverlayClosedByItsOwnButtonLivesUntilTheTouchReturns) {
    add("game");
    std::string nameAfterHide;
    add("dialog", {.create = [&](Scene& s, const Params&) {
            auto ok = newRect(&s.view(), 160, 240, 60, 30);
            ok->onTouch = [&s, &nameAfterHide](const TouchEvent& e) {
                if (e.phase != TouchPhase::Ended) return true;
                scenes().hideOverlay();
                nameAfterHide = s.sceneName();  // the scene object is still there
                return true;
            };
        }});
    scenes().gotoScene("game");
    scenes().showOverlay("dialog");
    timeline().advance(SceneManager::kAppearMs);
    take();
    touches().dispatch(TouchPhase::Began, 0, {160, 240}, 0);
    touches().dispatch(TouchPhase::Ended, 0, {160, 240}, 0);
    EXPECT_EQ(take(), (V{"dialog:hideWill", "dialog:hideDid", "dialog:destroy"}));
    EXPECT_EQ(nameAfterHide, "dialog");
    EXPECT_EQ(scenes().overlayScene(), nullptr);
    EXPECT_EQ(stage().childAt(1)->name, "overlayLayer");
    EXPECT_EQ(static_cast<Group&>(*stage().childAt(1)).numChildren(), 1u);  // only the blocker is left
}

TEST_F(ScenesTest, AnOverlaySlidesInFromBelowAndShowsDidOnArrival) {
    add("game");
    add("otherGames");
    // Has to come before the overlay is shown: "fromBottom" starts the view one screen height
    // down, at y 568, and moves it to 0 in 500 ms.
    scenes().setScreenSize(320, 568);
    scenes().gotoScene("game");
    take();
    scenes().showOverlay("otherGames", {.effect = "fromBottom", .time = 500});
    Group& view = scenes().overlayScene()->view();
    EXPECT_EQ(take(), (V{"otherGames:create", "otherGames:showWill"}));
    EXPECT_DOUBLE_EQ(view.y, 568);
    timeline().advance(250);
    EXPECT_GT(view.y, 0);
    EXPECT_LT(view.y, 568);
    EXPECT_TRUE(take().empty());
    timeline().advance(250);
    EXPECT_EQ(take(), (V{"otherGames:showDid"}));
    EXPECT_DOUBLE_EQ(view.y, 0);

    scenes().hideOverlay("slideDown", 300);
    EXPECT_EQ(take(), (V{"otherGames:hideWill"}));
    timeline().advance(300);
    EXPECT_EQ(take(), (V{"otherGames:hideDid", "otherGames:destroy"}));
}

TEST_F(ScenesTest, ChangesAskedForDuringATransitionWaitForIt) {
    int touchesSeen = 0;
    add("a", {.create = [&](Scene& s, const Params&) {
            auto r = newRect(&s.view(), 160, 240, 320, 480);
            r->onTouch = [&](const TouchEvent&) { return ++touchesSeen, true; };
        }});
    add("b");
    add("c");
    scenes().gotoScene("a");
    take();
    scenes().gotoScene("b", {.effect = "fade", .time = 400});
    EXPECT_EQ(take(), (V{"b:create", "a:hideWill", "b:showWill"}));
    touches().dispatch(TouchPhase::Began, 0, {100, 100}, 0);
    EXPECT_EQ(touchesSeen, 0);  // held off while the scenes fade
    scenes().gotoScene("c");
    timeline().advance(200);
    // The fade works in halves: at 200 of 400 ms the old scene is already fully transparent. The
    // comparison allows a tiny rounding error instead of asking for exactly 0.
    EXPECT_LT(scenes().findScene("a")->view().alpha, 1e-9);
    EXPECT_TRUE(take().empty());
    timeline().advance(200);
    // The waiting change to "c" starts in the same advance that ends the fade, after b:showDid. It
    // has no effect of its own, so it also finishes there.
    EXPECT_EQ(take(), (V{"a:hideDid", "b:showDid", "c:create", "b:hideWill", "c:showWill", "b:hideDid",
                         "c:showDid"}));
    EXPECT_DOUBLE_EQ(scenes().findScene("b")->view().alpha, 1);
}

// A quick second tap lands where the first did: on the screen the first one brought up, which
// takes no touch until it has appeared; fingers down at a change belong to the screen that went.
TEST_F(ScenesTest, AScreenTakesNoTouchUntilItHasAppeared) {
    std::map<std::string, std::vector<TouchPhase>> seen;
    auto button = [&](const std::string& name) {
        return [&, name](Scene& s, const Params&) {
            auto r = newRect(&s.view(), 160, 240, 100, 100);
            r->onTouch = [&, name](const TouchEvent& e) { return seen[name].push_back(e.phase), true; };
        };
    };
    add("menu", {.create = button("menu")});
    add("packs", {.create = button("packs")});
    add("dialog", {.create = button("dialog")});
    add("slow", {.create = button("slow")});
    auto finger = [](TouchPhase phase, int id = 0) {
        touches().dispatch(phase, id, {160, 240}, timeline().now());
    };
    using P = std::vector<TouchPhase>;

    struct Change {
        const char* name;
        std::function<void()> change;
        const char* after;  // the screen that should take the tap once it has appeared
    };
    const Change changes[] = {
        {"scene", [] { scenes().gotoScene("packs"); }, "packs"},
        {"overlay shown", [] { scenes().showOverlay("dialog"); }, "dialog"},
        {"overlay hidden", [] { scenes().hideOverlay(); }, "packs"},
    };
    scenes().gotoScene("menu");
    timeline().advance(SceneManager::kAppearMs);
    for (const auto& c : changes) {
        seen.clear();
        finger(TouchPhase::Began, 1);  // a second finger rests on the screen
        c.change();
        finger(TouchPhase::Ended, 1);
        timeline().advance(SceneManager::kAppearMs - 100);
        finger(TouchPhase::Began);  // the second tap of a double tap
        timeline().advance(100);    // lifted after the screen has appeared: still nothing
        finger(TouchPhase::Ended);
        EXPECT_EQ(seen[c.after], P{}) << c.name;
        finger(TouchPhase::Began);
        finger(TouchPhase::Ended);
        EXPECT_EQ(seen[c.after], (P{TouchPhase::Began, TouchPhase::Ended})) << c.name;
    }
    // The finger that rested on the dialog as it closed went down there and never came up anywhere.
    EXPECT_EQ(seen["dialog"], P{TouchPhase::Began});

    // A change that takes longer than the hold has appeared when it ends.
    scenes().gotoScene("slow", {.effect = "fade", .time = 400});
    timeline().advance(400);
    seen.clear();
    finger(TouchPhase::Began);
    finger(TouchPhase::Ended);
    EXPECT_EQ(seen["slow"], (P{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(scenes().appearingLeft(), 0);
}

// The finger whose release changes the screen is done with: it is not cancelled on top of it.
TEST_F(ScenesTest, TheTapThatChangesTheScreenEndsAsATap) {
    std::vector<TouchPhase> phases;
    add("menu", {.create = [&](Scene& s, const Params&) {
            auto r = newRect(&s.view(), 160, 240, 100, 100);
            r->onTouch = [&, node = r.get()](const TouchEvent& e) {
                phases.push_back(e.phase);
                if (e.phase == TouchPhase::Began) touches().setFocus(node, e.id);
                if (e.phase == TouchPhase::Ended) scenes().gotoScene("packs");
                return true;
            };
        }});
    add("packs");
    scenes().gotoScene("menu");
    timeline().advance(SceneManager::kAppearMs);
    touches().dispatch(TouchPhase::Began, 0, {160, 240}, 0);
    touches().dispatch(TouchPhase::Ended, 0, {160, 240}, 0);
    EXPECT_EQ(scenes().getSceneName("current"), "packs");
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_DOUBLE_EQ(scenes().appearingLeft(), SceneManager::kAppearMs);
}

// A scene whose files are still on their way: the change waits on the current scene, asking
// again on the clock, until they come (it goes on), or cannot come (it is dropped and the game is
// told); a change asked for meanwhile replaces the waiting one.
TEST_F(ScenesTest, AChangeWaitsForItsSceneToBeReadyOrIsRefused) {
    struct Case {
        const char* what;
        std::vector<SceneReadiness> answers;  // for "b", one per ask; the last one repeats
        const char* thenGoto;                 // asked for after the first poll, or null
        const char* current;                  // after a second of polls
        std::vector<std::string> refused;
    };
    using R = SceneReadiness;
    const std::vector<Case> cases = {
        {"ready at once", {R::Ready}, nullptr, "b", {}},
        {"ready after two polls", {R::Wait, R::Wait, R::Ready}, nullptr, "b", {}},
        {"refused after a poll", {R::Wait, R::Refuse}, nullptr, "a", {"b"}},
        {"refused at once", {R::Refuse}, nullptr, "a", {"b"}},
        {"replaced while it waits", {R::Wait}, "c", "c", {}},
        {"never ready", {R::Wait}, nullptr, "a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scenes().resetForTests();
        add("a");
        add("b");
        add("c");
        size_t asked = 0;
        std::vector<std::string> refused;
        scenes().setReadiness(
            [&](const std::string& name, const Params& p) {
                if (name != "b") return R::Ready;
                EXPECT_EQ(p.value("pack", 0), 3);  // the change's own parameters, every time
                return c.answers[std::min(asked++, c.answers.size() - 1)];
            },
            [&](const std::string& name) { refused.push_back(name); });
        scenes().gotoScene("a");
        scenes().gotoScene("b", {.params = {{"pack", 3}}});
        timeline().advance(SceneManager::kReadinessPollMs);
        if (c.thenGoto) scenes().gotoScene(c.thenGoto);
        timeline().advance(1000);
        EXPECT_EQ(scenes().getSceneName("current"), c.current);
        EXPECT_EQ(refused, c.refused);
        EXPECT_EQ(scenes().waitingFor(), std::string(c.current) == "a" && c.refused.empty() ? "b" : "");
        EXPECT_EQ(scenes().findScene("b") != nullptr, std::string(c.current) == "b");  // never built early
    }
    scenes().resetForTests();
}

TEST_F(ScenesTest, AnErrorInsideASceneDoesNotStallLaterChanges) {
    add("a");
    add("broken", {.create = [](Scene&, const Params&) { throw std::runtime_error("bad scene"); }});
    // The exception reaches the caller of gotoScene, and the manager has to drop its busy state on
    // the way out. If it did not, the change to "a" below would wait for a transition that cannot
    // end. The failed scene also gets no hide calls when "a" arrives.
    EXPECT_THROW(scenes().gotoScene("broken"), std::runtime_error);
    take();
    scenes().gotoScene("a");
    EXPECT_EQ(take(), (V{"a:create", "a:showWill", "a:showDid"}));
}

}  // namespace

namespace {

// A modal overlay covers the screen below: its ambient motion waits until the overlay goes; a
// non-modal one leaves it moving.
TEST_F(ScenesTest, AModalOverlayHoldsTheAmbientMotionBelowItUntilItGoes) {
    add("screen");
    add("dialog");
    scenes().gotoScene("screen");
    EXPECT_FALSE(timeline().ambientHeld());
    scenes().showOverlay("dialog");
    EXPECT_TRUE(timeline().ambientHeld());
    scenes().hideOverlay();
    EXPECT_FALSE(timeline().ambientHeld());
    scenes().showOverlay("dialog", {.isModal = false});
    EXPECT_FALSE(timeline().ambientHeld());
    scenes().hideOverlay();
    scenes().showOverlay("dialog");
    scenes().gotoScene("screen", {.anew = true});  // a scene change drops the overlay
    EXPECT_FALSE(timeline().ambientHeld());
}

}  // namespace
