/*
 * Builds nothing of its own: while being created it drops the previous scene and goes on to
 * gameScene with the game type standartName, and a pack or level that is absent or not a number is
 * passed on as 0.
 */
#include "scenes/load.h"

#include "scripts/core/gv.h"
#include "scripts/core/previousScene.h"

namespace zorvel {

std::unique_ptr<engine::Scene> newLoad() {
    return std::make_unique<load>();
}

void load::create(engine::Group&, const engine::Params& params) {
    removePreviousScene(*this);
    auto number = [&params](const char* key) {
        return params.is_object() && params.contains(key) && params.at(key).is_number()
                   ? params.at(key).get<int>()
                   : 0;
    };
    engine::scenes().gotoScene("gameScene", {.params = {{"gameType", gv().standartName},
                                                        {"pack", number("pack")},
                                                        {"level", number("level")},
                                                        {"completed", 0}}});
}

}  // namespace zorvel
