#include "platform/scenes.h"

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

#include "platform/core_deferred.h"
#include "platform/input.h"

namespace engine {

struct SceneManager::Impl {
    struct Entry {
        std::unique_ptr<Scene> scene;
        bool shown = false;         // has had show Will and no hide Did since
        bool hideWillSent = false;  // hide Will went out, hide Did not yet
        // Set just before destroy() is called, so a removal asked for from inside destroy()
        // returns early and destroy() does not run twice.
        bool destroying = false;
    };

    std::map<std::string, SceneFactory> factories;
    std::map<std::string, Entry> created;
    std::string current, previous;

    Entry overlay;
    std::string overlayName;

    Group* stage = nullptr;
    GroupPtr sceneLayer, overlayLayer;
    std::shared_ptr<RectShape> modalBlocker, transitionBlocker, appearBlocker;
    double changeStart = 0;  // when the change of screen under way began
    double appearedAt = 0;   // when the screen that came up last takes touches
    Lifetime appearing;      // the hold of the screen that came up last
    double screenWidth = 320, screenHeight = 480;

    bool busy = false;
    std::deque<std::function<void()>> pending;
    Lifetime lifetime;  // transitions in flight end with the manager

    std::function<SceneReadiness(const std::string&, const Params&)> readiness;
    std::function<void(const std::string&)> refused;
    std::string waitingName;
    GotoOptions waitingOptions;
    TimerId waitTimer = 0;
    Lifetime waitLifetime;
    void stopWaiting() {
        if (waitTimer != 0) timeline().cancelTimer(waitTimer);
        waitTimer = 0;
        waitingName.clear();
    }

    void ensureAttached() {
        if (!stage) attachTo(engine::stage());
    }

    static std::shared_ptr<RectShape> newBlocker() {
        // Far larger than any screen; invisible, yet it takes every touch that reaches it.
        auto r = newRect(nullptr, 0, 0, 100000, 100000);
        r->visible = false;
        r->hitTestable = true;
        r->touchEnabled = false;
        r->onTouch = [](const TouchEvent&) { return true; };
        return r;
    }

    void attachTo(Group& s) {
        if (!sceneLayer) {
            sceneLayer = newGroup();
            sceneLayer->name = "sceneLayer";
            overlayLayer = newGroup();
            overlayLayer->name = "overlayLayer";
            modalBlocker = newBlocker();
            overlayLayer->insert(modalBlocker);
            transitionBlocker = newBlocker();
            appearBlocker = newBlocker();
            appearBlocker->name = "appearBlocker";
            // A finger that comes down while a screen appears stays with the blocker until it
            // lifts, so even a release after the screen has appeared acts on nothing.
            appearBlocker->onTouch = [this, blocker = appearBlocker.get()](const TouchEvent& e) {
                // Later phases: only the fingers it took are its own.
                if (e.phase != TouchPhase::Began) return touches().focus(e.id) == blocker;
                // Due now: the screen has appeared, even if the clock's step has not yet reached
                // the timer that lets go.
                if (appearedBy(timeline().now())) return false;
                touches().setFocus(blocker, e.id);
                return true;
            };
        }
        // Moving between groups keeps everything on the layers as it is.
        s.insert(sceneLayer);
        s.insert(overlayLayer);
        s.insert(transitionBlocker);
        s.insert(appearBlocker);
        stage = &s;
    }

    // Whether the screen that came up last takes touches at `time` (a clock that moves in frame
    // steps may stop a hair short of the hold's end).
    bool appearedBy(double time) const { return time >= appearedAt - 1e-6; }
    // A change of screen begins: fingers that are down belong to the screen going away, so
    // their release acts on nothing.
    void beginChange() {
        changeStart = timeline().now();
        touches().cancelAll(changeStart);
    }
    // The screen that came up takes no touch until it has appeared: for kAppearMs from the start
    // of the change, the second tap of a quick double tap, aimed at the screen that was there,
    // meets the blocker instead of whatever the new screen has at that place.
    void holdWhileAppearing() {
        appearing.end();
        const double left = SceneManager::kAppearMs - (timeline().now() - changeStart);
        appearBlocker->touchEnabled = left > 0;
        appearedAt = timeline().now() + std::max(0.0, left);
        if (left > 0)
            timeline().after(
                left, [this] { appearBlocker->touchEnabled = false; }, &appearing);
    }

    Entry* find(const std::string& name) {
        auto it = created.find(name);
        return it == created.end() ? nullptr : &it->second;
    }
    // The entry of `name` if it still holds the very object `s` (callbacks may remove scenes).
    Entry* alive(const std::string& name, const Scene* s) {
        // Compares addresses only and never reads through `s`, so it may be asked about a scene
        // already released. The name alone is not enough: a scene may have been removed and built
        // again under it.
        Entry* e = find(name);
        return e && e->scene.get() == s ? e : nullptr;
    }

    // Runs scene changes one after another; each operation calls finishOperation when done.
    void run(std::function<void()> op) {
        // When idle, the change starts inside this call. A gotoScene made from a scene's create()
        // finds `busy` set and is queued until the change that is building that scene finishes.
        if (busy) {
            pending.push_back(std::move(op));
            return;
        }
        busy = true;
        guarded(op);
    }
    void finishOperation() {
        busy = false;
        // With a timed A and then B queued, A starts and leaves `busy` true, so the loop ends with
        // B waiting until A's completion calls in here. An instant change calls in from within
        // guarded(), and that inner call takes the queue as far as it can before the outer loop
        // looks again.
        while (!busy && !pending.empty()) {
            auto op = std::move(pending.front());
            pending.pop_front();
            busy = true;
            guarded(op);
        }
    }
    // A scene that throws must not leave the manager waiting forever for the change to finish.
    void guarded(const std::function<void()>& op) {
        try {
            op();
        } catch (...) {
            busy = false;
            pending.clear();
            transitionBlocker->touchEnabled = false;
            throw;
        }
    }

    static void hideWill(Entry& e) {
        if (!e.shown || e.hideWillSent) return;
        // Set before the callback: if hide(Will) itself removes the scene, that removal goes on to
        // Did and does not send Will again.
        e.hideWillSent = true;
        e.scene->hide(Phase::Will);
    }
    static void hideDid(Entry& e) {
        if (!e.shown) return;
        e.shown = false;
        e.hideWillSent = false;
        // The callback may remove the scene and with it `e`, so the flags are settled first and
        // nothing touches `e` after the call.
        Scene* s = e.scene.get();
        s->view_->visible = false;
        s->view_->alpha = 1;
        s->hide(Phase::Did);
    }

    // Gives a scene still on screen the hide phases it has not had; false when a callback
    // removed it meanwhile.
    bool finishHiding(const std::string& name, Scene* s) {
        // Looked up afresh for each phase because hide(Will) may remove the scene. One that was
        // never shown gets neither call and still gives true.
        if (Entry* e = alive(name, s)) hideWill(*e);
        if (Entry* e = alive(name, s)) hideDid(*e);
        return alive(name, s) != nullptr;
    }

    static void release(std::unique_ptr<Scene> s) {
        // Whatever is bound to the scene's lifetime ends first, then its view leaves the display
        // tree. Only the object outlives this call, since one of its own methods may still be on
        // the stack.
        s->lifetime_.end();
        if (s->view_) s->view_->removeSelf();
        deferRelease(std::shared_ptr<void>(std::move(s)));
    }

    void removeScene(const std::string& name) {
        Entry* e = find(name);
        if (!e || e->destroying || name == current) return;
        Scene* s = e->scene.get();
        if (!finishHiding(name, s)) return;
        e = alive(name, s);
        e->destroying = true;
        s->destroy();
        if (!(e = alive(name, s))) return;
        // Taken out before the erase, which would otherwise delete the object on the spot and
        // leave release() nothing to defer.
        auto owned = std::move(e->scene);
        created.erase(name);
        release(std::move(owned));
    }

    // Ends every scene, the current one included, each with the phases it still has to get.
    void removeAll() {
        dropOverlayNow();
        current.clear();
        previous.clear();
        // Names are copied first because removeScene() erases from the map being walked, and
        // callbacks may change it too.
        std::vector<std::string> names;
        for (const auto& entry : created) names.push_back(entry.first);
        for (const auto& name : names) removeScene(name);
    }

    // ---- overlay ----

    void destroyOverlay(Scene* s) {
        if (overlay.scene.get() != s || overlay.destroying) return;
        overlay.destroying = true;
        s->destroy();
        if (overlay.scene.get() != s) return;
        auto owned = std::move(overlay.scene);
        overlay = Entry{};
        overlayName.clear();
        modalBlocker->touchEnabled = false;
        setAmbientCovered(false);
        release(std::move(owned));
    }

    // Hides and destroys the overlay at once (a new overlay or a scene change replaces it).
    void dropOverlayNow() {
        Scene* s = overlay.scene.get();
        if (!s) return;
        // An overlay caught in the middle of a timed hide, as by removeAll(), has had Will already
        // and gets only Did here.
        if (overlay.scene.get() == s) hideWill(overlay);
        if (overlay.scene.get() == s) hideDid(overlay);
        destroyOverlay(s);
    }

    void doShowOverlay(const std::string& name, const OverlayOptions& o) {
        beginChange();
        dropOverlayNow();
        auto scene = factories.at(name)();
        Scene* s = scene.get();
        s->name_ = name;
        Entry* parent = find(current);
        s->parent_ = parent ? parent->scene.get() : nullptr;
        s->view_ = newGroup(overlayLayer.get());
        s->view_->visible = false;
        overlay = Entry{};
        overlay.scene = std::move(scene);
        overlayName = name;
        modalBlocker->touchEnabled = o.isModal;
        modalBlocker->toFront();
        s->view_->toFront();
        s->create(*s->view_, o.params);
        if (overlay.scene.get() != s) return finishOperation();
        overlay.shown = true;
        s->view_->visible = true;
        s->show(Phase::Will, o.params);
        if (overlay.scene.get() != s) return finishOperation();

        auto complete = [this, s, params = o.params, modal = o.isModal] {
            DispatchGuard guard;
            if (overlay.scene.get() == s) {
                s->view_->y = 0;
                s->view_->alpha = 1;
                // A modal dialog covers the screen below: what moves there only to be seen waits.
                if (modal) setAmbientCovered(true);
                holdWhileAppearing();
                s->show(Phase::Did, params);
            }
            finishOperation();
        };
        if (o.time > 0 && (o.effect == "fromBottom" || o.effect == "fade")) {
            TweenSpec t;
            t.time = o.time;
            if (o.effect == "fromBottom") {
                s->view_->y = screenHeight;
                t.y = 0;
                t.easing = Easing::OutQuad;
            } else {
                s->view_->alpha = 0;
                t.alpha = 1;
            }
            timeline().to(s->view_, t);
            timeline().after(o.time, complete, &lifetime);
        } else {
            complete();
        }
    }

    void doHideOverlay(const std::string& effect, double time) {
        Scene* s = overlay.scene.get();
        if (!s) return finishOperation();
        beginChange();
        hideWill(overlay);
        if (overlay.scene.get() != s) return finishOperation();
        auto complete = [this, s] {
            DispatchGuard guard;
            if (overlay.scene.get() == s) hideDid(overlay);
            destroyOverlay(s);
            // The screen beneath comes back into view, and appears like a new one.
            holdWhileAppearing();
            finishOperation();
        };
        if (time > 0 && (effect == "slideDown" || effect == "fade")) {
            TweenSpec t;
            t.time = time;
            if (effect == "slideDown") {
                t.y = screenHeight;
                t.easing = Easing::InQuad;
            } else {
                t.alpha = 0;
            }
            timeline().to(s->view_, t);
            timeline().after(time, complete, &lifetime);
        } else {
            complete();
        }
    }

    // ---- scene change ----

    void doGoto(const std::string& name, const GotoOptions& o) {
        if (name == current && find(name)) {
            if (!o.anew) return finishOperation();
            // Ended as if left, then built below as a new scene; the scene before it stays previous.
            const std::string before = previous;
            current.clear();
            removeScene(name);
            previous = before;
            if (find(name)) {  // its teardown went elsewhere: it stays as it is
                current = name;
                return finishOperation();
            }
        }
        beginChange();
        dropOverlayNow();
        std::string oldName = current;
        Entry* oldEntry = find(oldName);
        Scene* old = oldEntry ? oldEntry->scene.get() : nullptr;
        if (!oldName.empty()) previous = oldName;
        current = name;

        Entry* e = find(name);
        bool isNew = !e;
        if (isNew) {
            Entry fresh;
            fresh.scene = factories.at(name)();
            fresh.scene->name_ = name;
            fresh.scene->view_ = newGroup(sceneLayer.get());
            fresh.scene->view_->visible = false;
            e = &created.emplace(name, std::move(fresh)).first->second;
        }
        Scene* s = e->scene.get();
        s->view_->toFront();
        if (isNew) s->create(*s->view_, o.params);

        if (Entry* oe = alive(oldName, old)) hideWill(*oe);
        if ((e = alive(name, s))) {
            e->shown = true;
            e->hideWillSent = false;
            s->view_->visible = true;
            s->view_->alpha = 1;
            s->show(Phase::Will, o.params);
        }

        auto complete = [this, name, s, oldName, old, params = o.params] {
            DispatchGuard guard;
            transitionBlocker->touchEnabled = false;
            if (Entry* oe = alive(oldName, old)) hideDid(*oe);
            holdWhileAppearing();
            if (alive(name, s)) {
                s->view_->alpha = 1;
                s->show(Phase::Did, params);
            }
            finishOperation();
        };
        if (o.time > 0 && o.effect == "fade") {
            transitionBlocker->touchEnabled = true;
            TweenSpec out;
            out.time = o.time / 2;
            out.alpha = 0;
            if (old && alive(oldName, old)) timeline().to(old->view_, out);
            if (alive(name, s)) {
                s->view_->alpha = 0;
                TweenSpec in;
                in.time = o.time / 2;
                in.delay = o.time / 2;
                in.alpha = 1;
                timeline().to(s->view_, in);
            }
            timeline().after(o.time, complete, &lifetime);
        } else {
            complete();
        }
    }

    void requireRegistered(const std::string& name) const {
        if (!factories.count(name)) throw std::out_of_range("no scene is registered as " + name);
    }
};

SceneManager::SceneManager() : impl_(std::make_unique<Impl>()) {}
SceneManager::~SceneManager() = default;

SceneManager& scenes() {
    // Attached at once, so the app's own stage layers can go above the scenes and overlays.
    // Never destroyed, like every engine service: the scenes it holds at the end of the process
    // are left as they are instead of being torn down among statics already gone.
    static SceneManager& m = []() -> SceneManager& {
        auto* manager = new SceneManager;
        manager->attach(stage());
        return *manager;
    }();
    return m;
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    impl_->factories[name] = std::move(factory);
}

bool SceneManager::hasScene(const std::string& name) const {
    return impl_->factories.count(name) > 0;
}

void SceneManager::gotoScene(const std::string& name, GotoOptions options) {
    DispatchGuard guard;
    impl_->requireRegistered(name);
    impl_->ensureAttached();
    impl_->stopWaiting();
    const SceneReadiness ready =
        impl_->readiness ? impl_->readiness(name, options.params) : SceneReadiness::Ready;
    if (ready == SceneReadiness::Refuse) {
        if (impl_->refused) impl_->refused(name);
        return;
    }
    if (ready == SceneReadiness::Wait) {
        impl_->waitingName = name;
        impl_->waitingOptions = std::move(options);
        impl_->waitTimer = timeline().timer({.delay = kReadinessPollMs,
                                             .count = 0,
                                             .onFire =
                                                 [this](int) {
                                                     const std::string waiting = impl_->waitingName;
                                                     GotoOptions o = impl_->waitingOptions;
                                                     const auto now = impl_->readiness(waiting, o.params);
                                                     if (now == SceneReadiness::Wait) return;
                                                     // Asked again from the top: ready goes on,
                                                     // refused tells the game.
                                                     gotoScene(waiting, std::move(o));
                                                 },
                                             .owner = &impl_->waitLifetime});
        return;
    }
    impl_->run([this, name, options = std::move(options)] { impl_->doGoto(name, options); });
}

void SceneManager::setReadiness(std::function<SceneReadiness(const std::string&, const Params&)> check,
                                std::function<void(const std::string&)> refused) {
    impl_->readiness = std::move(check);
    impl_->refused = std::move(refused);
}

std::string SceneManager::waitingFor() const {
    return impl_->waitingName;
}

void SceneManager::showOverlay(const std::string& name, OverlayOptions options) {
    DispatchGuard guard;
    impl_->requireRegistered(name);
    impl_->ensureAttached();
    impl_->run([this, name, options = std::move(options)] { impl_->doShowOverlay(name, options); });
}

void SceneManager::hideOverlay(const std::string& effect, double time) {
    DispatchGuard guard;
    impl_->ensureAttached();
    impl_->run([this, effect, time] { impl_->doHideOverlay(effect, time); });
}

void SceneManager::endAppearing() {
    impl_->ensureAttached();
    impl_->appearing.end();
    impl_->appearBlocker->touchEnabled = false;
    impl_->appearedAt = timeline().now();
}

double SceneManager::appearingLeft() const {
    const double now = timeline().now();
    if (!impl_->appearBlocker || !impl_->appearBlocker->touchEnabled || impl_->appearedBy(now)) return 0;
    return impl_->appearedAt - now;
}

void SceneManager::removeScene(const std::string& name) {
    DispatchGuard guard;
    impl_->removeScene(name);
}

void SceneManager::removeAll() {
    DispatchGuard guard;
    impl_->stopWaiting();
    impl_->removeAll();
}

std::string SceneManager::getSceneName(std::string_view which) const {
    if (which == "current") return impl_->current;
    if (which == "previous") return impl_->previous;
    if (which == "overlay") return impl_->overlayName;
    return {};
}

Scene* SceneManager::currentScene() const {
    auto* e = impl_->find(impl_->current);
    return e ? e->scene.get() : nullptr;
}

Scene* SceneManager::overlayScene() const {
    return impl_->overlay.scene.get();
}

Scene* SceneManager::findScene(const std::string& name) const {
    // A created scene wins over an overlay shown under the same name.
    if (auto* e = impl_->find(name)) return e->scene.get();
    if (!name.empty() && name == impl_->overlayName) return impl_->overlay.scene.get();
    return nullptr;
}

void SceneManager::handleBackKey() {
    DispatchGuard guard;
    if (Scene* o = overlayScene()) {
        // An overlay on its way out has had its back already; the scene beneath is still covered.
        if (impl_->overlay.hideWillSent || impl_->overlay.destroying) return;
        o->backBtnFunc();
    } else if (Scene* s = currentScene()) {
        s->backBtnFunc();
    }
}

bool SceneManager::handleTypedKey(const std::string& key) {
    DispatchGuard guard;
    if (Scene* o = overlayScene()) {
        if (impl_->overlay.hideWillSent || impl_->overlay.destroying) return true;
        return o->keyFunc(key);
    }
    Scene* s = currentScene();
    return s && s->keyFunc(key);
}

bool SceneManager::handleDefaultKey() {
    DispatchGuard guard;
    if (Scene* o = overlayScene()) {
        if (impl_->overlay.hideWillSent || impl_->overlay.destroying) return true;
        return o->defaultBtnFunc();
    }
    Scene* s = currentScene();
    return s && s->defaultBtnFunc();
}

void SceneManager::attach(Group& stage) {
    impl_->attachTo(stage);
}

void SceneManager::setScreenSize(double width, double height) {
    impl_->screenWidth = width;
    impl_->screenHeight = height;
}

void SceneManager::resetForTests() {
    impl_->stopWaiting();
    if (impl_->sceneLayer) {
        impl_->sceneLayer->removeSelf();
        impl_->overlayLayer->removeSelf();
        impl_->transitionBlocker->removeSelf();
        impl_->appearBlocker->removeSelf();
    }
    impl_ = std::make_unique<Impl>();  // attaches again on first use
}

}  // namespace engine
