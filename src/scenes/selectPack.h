#pragma once
// The scene `selectPack`: the packs as a carousel of covers, each taken apart as its levels are
// completed, with a last page announcing packs to come. The play button enters the shown pack.

#include <memory>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "scripts/core/pictureDecoder.h"
#include "scripts/data/db.h"

namespace zorvel {

class oneFrameButton;
class packSlider;

class selectPack : public engine::Scene {
public:
    void create(engine::Group& view, const engine::Params& params) override;
    void show(engine::Phase phase, const engine::Params& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;
    bool backBtnFunc() override;
    // Left and right page the carousel like its arrows.
    bool keyFunc(const std::string& key) override;

    packSlider* slider() const { return slider_.get(); }
    const pictureDecoder& decoder() const { return decoder_; }
    int decodingPack() const { return decodingPack_; }
    // The page the carousel opens on for these packs and stored last pack.
    static int firstPage(const std::vector<PackRow>& packs, int lastPackPlayed);

    // The pictures this scene's first frame draws that no earlier screen has shown: a screen that
    // leads here decodes them ahead with a pictureDecoder.
    static std::vector<std::string> picturesOfPackSelection();

private:
    void setEnabled(bool enabled);
    void playTouch();
    void decodeAhead();

    std::unique_ptr<oneFrameButton> backBtn_, leftArrow_, rightArrow_, playBtn_;
    std::unique_ptr<packSlider> slider_;
    int packCount_ = 0;
    std::vector<int> levelsAtPack_;
    std::vector<bool> playable_;  // element p - 1: pack p is open or completed
    bool enabled_ = false;
    bool decodeWanted_ = false;  // shown: the pack at rest is decoded ahead
    pictureDecoder decoder_;
    int decodingPack_ = 0;  // the pack whose level pictures the decoder was given
};

std::unique_ptr<engine::Scene> newSelectPack();

}  // namespace zorvel
