// The saved level state: any stored text either decodes into a state the game can play or is
// refused; a decoded state re-encodes into text that decodes to the same state; and the game
// restores whatever the level row holds and plays on for a few taps.
#include <cstdint>
#include <string>

#include "fuzzCheck.h"
#include "fuzzGame.h"
#include "platform/app.h"
#include "platform/scenes.h"
#include "scenes/gameScene.h"
#include "scripts/data/db.h"
#include "scripts/game/levelState.h"

namespace {
constexpr int kPack = 1, kLevel = 2;

void playRestored(const std::string& text, const std::uint8_t* data, std::size_t size) {
    fuzz_support::bootHeadlessGame();
    zorvel::db().setLoadData(kPack, kLevel, text);
    const std::string err = fuzz_support::run(
        "goto gameScene {\"gameType\":\"standart\",\"pack\":1,\"level\":2,\"completed\":0}");
    FUZZ_REQUIRE(err.empty(), "the level does not start");
    engine::app().advance(1500);
    auto* scene = dynamic_cast<zorvel::gameScene*>(engine::scenes().findScene("gameScene"));
    FUZZ_REQUIRE(scene && scene->getGame(), "the level is not shown");
    // A few taps on tiles the input picks, each followed by the time a find takes.
    const auto& cells = scene->getGame()->grid().getCells();
    for (std::size_t k = 0; k < 6 && !cells.empty(); ++k) {
        const std::size_t pick = size ? data[(k * 7) % size] % cells.size() : k % cells.size();
        const auto p = cells[pick]->getImgGroup()->localToContent({0, 0});
        fuzz_support::run("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
        engine::app().advance(k % 2 ? 700 : 50);
    }
    fuzz_support::leaveToEmptyStage();
    zorvel::db().setLoadData(kPack, kLevel, "NULL");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int words : {1, 3, 4, 8}) {
        const auto state = zorvel::decodeLevelState(text, words);
        if (!state) continue;
        const auto again = zorvel::decodeLevelState(zorvel::encodeLevelState(*state), words);
        FUZZ_REQUIRE(again && *again == *state, "a decoded state does not survive its own encoding");
    }
    playRestored(text, data, size);
    return 0;
}
