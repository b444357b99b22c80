#pragma once
// Scenes and overlays, registered by their scene names. One scene is current; at most one overlay
// is shown above it. Parameters travel with each move as a JSON record.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/display.h"
#include "platform/timeline.h"

namespace engine {

using Params = nlohmann::json;

enum class Phase { Will, Did };

// What every scene and overlay answers. The manager owns the scene object and its view group.
class Scene {
public:
    virtual ~Scene() = default;
    // Builds the scene's display objects into `view` (already on the stage, hidden until shown).
    virtual void create(Group& view, const Params& params) { (void)view, (void)params; }
    virtual void show(Phase phase, const Params& params) { (void)phase, (void)params; }
    virtual void hide(Phase phase) { (void)phase; }
    virtual void destroy() {}
    // The back key's action; return false when the scene has none (the key then does nothing).
    virtual bool backBtnFunc() { return false; }
    // A key typed on a keyboard (SDL's name: "5", "Backspace", "Return"), offered before the key's
    // usual meaning; return true to take it (a keypad that takes digits and Backspace does).
    virtual bool keyFunc(const std::string& key) {
        (void)key;
        return false;
    }
    // Enter's action: press the screen's one default button (Continue, OK, Accept) if it has one.
    virtual bool defaultBtnFunc() { return false; }

    Group& view() { return *view_; }
    const std::string& sceneName() const { return name_; }
    // Timers and tweens a scene starts outside its nodes bind here; they end with the scene.
    Lifetime& lifetime() { return lifetime_; }
    // For an overlay: the scene it is shown over.
    Scene* parentScene() const { return parent_; }

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
    Lifetime lifetime_;
    Scene* parent_ = nullptr;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

// Whether a scene can be built now: its files may still be on their way (a web page fetches some
// when a screen asks for them).
enum class SceneReadiness { Ready, Wait, Refuse };

struct GotoOptions {
    Params params = Params::object();
    std::string effect{};  // "" (instant) or "fade" (out, then in; touches are held off meanwhile)
    double time = 0;       // ms
    // Going to the scene already current does nothing, unless `anew`: then it ends and is built
    // again with the new parameters (the driver's goto, which scripts use to reload a level).
    bool anew = false;
};

struct OverlayOptions {
    Params params = Params::object();
    bool isModal = true;   // a modal overlay takes every touch, none reach the scene below
    std::string effect{};  // "" (instant), "fromBottom" (slides in from below the screen) or "fade"
    double time = 0;       // ms
};

class SceneManager {
public:
    // How long a screen that has just come up takes no touch, from the start of the change that
    // brought it (a scene, an overlay shown, an overlay hidden): the second tap of a double tap
    // comes sooner, a person reading the new screen later. Fingers that are down when a change
    // begins are cancelled, so their release acts on nothing.
    static constexpr double kAppearMs = 300;

    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const;

    // Leaves the current scene for `name` (created first if it does not exist). Order:
    // create (if new), old hide Will, new show Will, [transition], old hide Did, new show Did.
    // An overlay that is shown is hidden first. "current" names the new scene and "previous" the
    // old one from the start (so the new scene may remove the previous one while it is created or
    // in its show Will). Going to the current scene changes nothing. An unregistered name throws
    // std::out_of_range.
    //
    // Scene changes and overlay moves run one at a time: one asked for while another is under
    // way (from a lifecycle callback, or during a timed transition) waits and runs right after it.
    void gotoScene(const std::string& name, GotoOptions options = {});
    // Asked before every change of scene: Ready goes on at once; Wait keeps the current scene on
    // screen and asks again every kReadinessPollMs until Ready (then the change runs) or Refuse
    // (the change is dropped and `refused` is told its name). A change asked for meanwhile
    // replaces the one that waits. Unset, every scene is ready.
    static constexpr double kReadinessPollMs = 100;
    void setReadiness(std::function<SceneReadiness(const std::string& name, const Params& params)> check,
                      std::function<void(const std::string& name)> refused);
    // The name of the scene a change waits for, or "".
    std::string waitingFor() const;
    // Shows an overlay over the current scene (replacing one that is shown): create, show Will,
    // [slide], show Did.
    void showOverlay(const std::string& name, OverlayOptions options = {});
    // Hides the overlay (hide Will, [slide out], hide Did) and destroys it. Effects: "" (instant),
    // "slideDown" (back below the screen) or "fade".
    void hideOverlay(const std::string& effect = "", double time = 0);
    // The screen that came up last takes touches from now on (the driver's goto and overlay put a
    // screen up at once, for a script to act on, with no tap of a player to guard against).
    void endAppearing();
    // How long, in ms, the screen that came up last still takes no touch (0 once it does).
    double appearingLeft() const;
    // Destroys a scene that is not current (the current one and unknown names are left alone). A
    // scene still on screen, such as the one being left, first gets the hide phases it has not had
    // yet. The object itself is released once the engine call on the stack returns.
    void removeScene(const std::string& name);
    // Hides and destroys the overlay and every scene, the current one too (the app ends).
    void removeAll();

    // "current", "previous" or "overlay": the name, or "" when there is none.
    std::string getSceneName(std::string_view which) const;
    Scene* currentScene() const;
    Scene* overlayScene() const;
    Scene* findScene(const std::string& name) const;  // a created scene, current or not

    // The hardware back key: the overlay's back action if one is shown, else the current
    // scene's; nobody's while the overlay is already being hidden. Always consumed.
    void handleBackKey();
    // A typed key for the overlay (or, with none shown, the current scene): true when taken.
    // Nobody takes keys while the overlay is being hidden; those keys count as taken.
    bool handleTypedKey(const std::string& key);
    // Enter: the default button of the overlay, else of the current scene; true when pressed.
    bool handleDefaultKey();

    // The layers on the stage: scenes below, the overlay above them. The app's singleton attaches
    // itself to engine::stage() when first used; a free-standing manager on its first scene.
    void attach(Group& stage);
    // The visible screen in content units (W x H); slides start and end just outside it.
    void setScreenSize(double width, double height);
    // Forgets every scene, overlay and pending change without calling any scene code.
    void resetForTests();

    SceneManager();
    ~SceneManager();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

SceneManager& scenes();

}  // namespace engine
