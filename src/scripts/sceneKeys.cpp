#include "scripts/sceneKeys.h"

#include <memory>

#include "platform/app.h"
#include "platform/scenes.h"

namespace zorvel {

void listenForSceneKeys() {
    // The handler holds the marker, so the marker lives exactly as long as the app keeps the
    // handler; an app that was shut down and started again gets a new one.
    static std::weak_ptr<int> installed;
    if (!installed.expired()) return;
    auto marker = std::make_shared<int>(0);
    installed = marker;
    engine::app().onKey([marker](const engine::KeyEvent& e) {
        if (e.phase != engine::KeyPhase::Down || e.keyName == "back") return false;
        auto& s = engine::scenes();
        if (!s.getSceneName("overlay").empty()) return false;
        auto* taker = dynamic_cast<sceneKeys*>(s.currentScene());
        return taker && taker->keyPressed(e.keyName);
    });
}

}  // namespace zorvel
