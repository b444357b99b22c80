#pragma once
// The relay scene `load`: takes the place of the scene before it and goes straight on to the
// game scene with the pack level it was given, so the next level starts from a clean slate.

#include <memory>

#include "platform/scenes.h"

namespace zorvel {

class load : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
};

std::unique_ptr<engine::Scene> newLoad();

}  // namespace zorvel
