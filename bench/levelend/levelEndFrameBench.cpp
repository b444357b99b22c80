// Cost of one frame of the level end in the middle of its sequence (the rays turning, a cover
// piece flying off, the gift's bow fading as it opens) on a 1080 x 1920 screen drawn by the
// software renderer, against the same quads issued straight to SDL. Prints the ratio and its goal.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "../support/directQuads.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/levelEnd.h"
#include "scripts/atlases.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

using namespace bench_support;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kGoal = 1.3;

}  // namespace

int main() {
    const auto data = startGame("zorvel-levelend-bench", kWidth, kHeight, 5);
    zorvel::db().writeOneValueToSettingsTbl("rateDialogDenied", 1);
    engine::scenes().registerScene("levelEnd", zorvel::newLevelEnd);

    // Level 3 of pack 1 just solved: its piece flies from 300 to 1300 ms. The gift is opened at
    // 400 ms (a tap is only taken from 1500 ms; opened here so that all three move at once) and
    // the frame is taken at 800 ms, the bow half faded.
    engine::scenes().gotoScene(
        "levelEnd",
        {.params = {
             {"oldPack", 1}, {"oldLevel", 3}, {"pack", 1}, {"level", 4}, {"allLevelsComplete", false}}});
    engine::app().advance(400);
    auto* end = dynamic_cast<zorvel::levelEnd*>(engine::scenes().findScene("levelEnd"));
    if (!end) return 1;
    end->gift()->getImgGroup()->visible = true;
    end->gift()->open({});
    engine::app().advance(400);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Kept to the end of the process: its destructor would end the font library under the app's
    // own text engine, which closes its fonts at exit.
    static auto* keptText = new engine::TextEngine();
    auto text = std::shared_ptr<engine::TextEngine>(keptText, [](engine::TextEngine*) {});
    const double scale = engine::sys().screen().scale;
    double tree = 0, direct = 0;
    size_t quadCount = 0;
    {
        engine::Renderer renderer(sdl, text);
        renderer.setScale(scale);
        renderer.drawFrame(engine::stage());
        std::vector<Quad> quads;
        collect(engine::stage(), renderer, *text, sdl, scale, quads);
        quadCount = quads.size();
        tree = microsPerCall(
            [&] {
                renderer.drawFrame(engine::stage());
                SDL_RenderFlush(sdl);
            },
            40);
        direct = microsPerCall(
            [&] {
                drawDirect(sdl, quads);
                SDL_RenderFlush(sdl);
            },
            40);
        freeOwnTextures();
    }
    std::printf("level end mid-sequence at %d x %d, software renderer: %zu quads\n", kWidth, kHeight,
                quadCount);
    std::printf("tree %.0f us, direct %.0f us\n", tree, direct);
    std::printf("level end frame against the direct quads: %.2f x (goal %.1f x)\n", tree / direct, kGoal);

    engine::scenes().removeAll();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    zorvel::resetDb();
    engine::app().shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
