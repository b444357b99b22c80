#pragma once
// The scene `selectPack`: the packs as a carousel of covers, each taken apart as its levels are
// completed, with a last page announcing packs to come. The play button enters the shown pack.

#include <memory>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/db.h"
#include "scripts/sceneKeys.h"

namespace zorvel {

class oneFrameButton;
class packSlider;

class selectPack : public engine::Scene, public sceneKeys {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Left and right page the carousel like its arrows.
    bool keyPressed(const std::string& keyName) override;

    packSlider* slider() const { return slider_.get(); }
    // The page the carousel opens on for these packs and stored last pack.
    static int firstPage(const std::vector<PackRow>& packs, int lastPackPlayed);

    // The pictures level selection of `pack` shows first, which the scene decodes ahead while
    // the carousel rests on that pack.
    static std::vector<std::string> picturesOfLevelSelection(int pack, int levels);

private:
    void setEnabled(bool enabled);
    void playTouch();
    void decodeAhead();

    std::unique_ptr<oneFrameButton> backBtn_, leftArrow_, rightArrow_, playBtn_;
    std::unique_ptr<packSlider> slider_;
    int packCount_ = 0;
    std::vector<int> levelsAtPack_;
    bool enabled_ = false;
    engine::TimerId decoder_ = 0;
    int decodingPack_ = 0;
    size_t decoded_ = 0;  // of decodingPack_'s pictures
};

std::unique_ptr<engine::Scene> newSelectPack();

}  // namespace zorvel
