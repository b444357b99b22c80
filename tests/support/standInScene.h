#pragma once
// A scene or overlay that stands in for one a test does not exercise: it notes how it was asked
// for, removes the scene it replaces as every scene of the game does, and takes the back key.

#include <functional>
#include <string>
#include <utility>

#include "platform/scenes.h"

namespace testsupport {

class StandInScene : public engine::Scene {
public:
    // `note` hears the stand-in's name and parameters when it is created. With `closesOnBack`,
    // the back key hides it when it is shown as an overlay.
    using Note = std::function<void(const std::string& name, const engine::Params& params)>;
    StandInScene(std::string name, Note note, bool closesOnBack = false)
        : name_(std::move(name)), note_(std::move(note)), closesOnBack_(closesOnBack) {}

    void create(engine::Group&, const engine::Params& params) override {
        if (note_) note_(name_, params);
    }
    void show(engine::Phase phase, const engine::Params&) override {
        auto& s = engine::scenes();
        if (phase == engine::Phase::Will && parentScene() == nullptr && s.getSceneName("current") == name_) {
            const auto previous = s.getSceneName("previous");
            if (!previous.empty() && previous != name_) s.removeScene(previous);
        }
    }
    bool backBtnFunc() override {
        if (closesOnBack_ && parentScene() != nullptr) engine::scenes().hideOverlay();
        return true;
    }

private:
    std::string name_;
    Note note_;
    bool closesOnBack_;
};

}  // namespace testsupport
