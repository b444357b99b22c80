// Cost of one frame of the game scene in the middle of the grid's close-up, on a 1080 x 1920
// screen drawn by the software renderer, against the same quads issued straight to SDL. Levels
// of 10, 25 and 100 tiles show how the frame grows with the grid. Prints a table of ratios.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/directQuads.h"
#include "platform/app.h"
#include "platform/database.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/gameScene.h"
#include "scripts/atlases.h"
#include "scripts/daudio.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

using namespace bench_support;

constexpr int kWidth = 1080, kHeight = 1920;

struct Row {
    int tiles;
    double tree, direct;
};

// A scene to leave the level for; it removes the level it replaces.
class Blank : public engine::Scene {
    void show(engine::Phase phase, const engine::Params&) override {
        if (phase == engine::Phase::Will) engine::scenes().removeScene("gameScene");
    }
};

struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<engine::TextEngine> text;
};

// Level `level` of pack 2 becomes one of `tiles` tiles, played up to the middle of the close-up
// after its first word.
Row measure(int tiles, int level, Screen& screen) {
    auto* conn = zorvel::db().connection();
    conn->run("DELETE FROM word WHERE pack = 2 AND level = ?", level);
    // Words of five one-letter syllables, so the tile count is exact.
    for (int w = 0; w < tiles / 5; ++w)
        conn->run("INSERT INTO word (pack, level, word, imgX, imgY, slogs) VALUES (2, ?, ?, 0.5, 0.5, ?)",
                  level, std::string("абвгд"), std::string("а*б*в*г*д"));
    engine::scenes().gotoScene("blank");
    engine::scenes().gotoScene(
        "gameScene", {.params = {{"gameType", "standart"}, {"pack", 2}, {"level", level}, {"completed", 0}}});
    engine::app().advance(1000 + 50 * tiles + 100);
    auto* scene = dynamic_cast<zorvel::gameScene*>(engine::scenes().findScene("gameScene"));
    auto& g = *scene->getGame();
    // Word 1 from its own tiles, then into the middle of the close-up's 500 ms moves.
    for (int k = 1; k <= 5; ++k)
        for (size_t t = 0; t < g.grid().getCells().size(); ++t) {
            const auto& c = g.grid().getCells()[t];
            if (c->getWordIndex() == 1 && c->getSlogAtWordInx() == k) {
                const auto p = c->getImgGroup()->localToContent({0, 0});
                engine::app().runCommand("tap " + std::to_string(p.x) + " " + std::to_string(p.y));
            }
        }
    engine::app().advance(1500 + 250);

    SDL_Renderer* sdl = screen.sdl;
    auto& text = screen.text;
    const double scale = engine::sys().screen().scale;
    Row row{tiles, 0, 0};
    {
        engine::Renderer renderer(sdl, text);
        renderer.setScale(scale);
        renderer.drawFrame(engine::stage());
        std::vector<Quad> quads;
        collect(engine::stage(), renderer, *text, sdl, scale, quads);

        auto tree = [&] {
            renderer.drawFrame(engine::stage());
            SDL_RenderFlush(sdl);
        };
        auto direct = [&] {
            drawDirect(sdl, quads);
            SDL_RenderFlush(sdl);
        };
        row.tree = microsPerCall(tree, 40);
        row.direct = microsPerCall(direct, 40);
        freeOwnTextures();
        SDL_RenderSetClipRect(sdl, nullptr);
        std::printf("%4d tiles: %zu quads\n", tiles, quads.size());
    }
    return row;
}

}  // namespace

int main() {
    const auto data = startGame("zorvel-play-bench", kWidth, kHeight, 5);
    zorvel::db().writeOneValueToSettingsTbl("firstPlay", 1);
    engine::scenes().registerScene("gameScene", zorvel::newGameScene);
    engine::scenes().registerScene("blank", [] { return std::make_unique<Blank>(); });

    Screen screen;
    screen.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    screen.sdl = SDL_CreateSoftwareRenderer(screen.surface);
    SDL_SetRenderDrawBlendMode(screen.sdl, SDL_BLENDMODE_BLEND);
    // Kept to the end of the process: its destructor would end the font library under the app's
    // own text engine, which closes its fonts at exit.
    static auto* keptText = new engine::TextEngine();
    screen.text = std::shared_ptr<engine::TextEngine>(keptText, [](engine::TextEngine*) {});

    std::vector<Row> rows;
    rows.push_back(measure(10, 2, screen));
    rows.push_back(measure(25, 3, screen));
    rows.push_back(measure(100, 4, screen));
    std::printf("\none frame mid close-up at %d x %d, software renderer (microseconds)\n", kWidth, kHeight);
    std::printf("tiles    tree  direct  ratio\n");
    for (const auto& r : rows)
        std::printf("%5d %7.0f %7.0f  %5.2f\n", r.tiles, r.tree, r.direct, r.tree / r.direct);
    const Row& r25 = rows[1];
    std::printf("25 tiles against the direct quads: %.2f x (goal 1.3 x)\n", r25.tree / r25.direct);
    std::printf("growth of the tree frame: 10 -> 25 tiles %.2f x, 25 -> 100 tiles %.2f x\n",
                rows[1].tree / rows[0].tree, rows[2].tree / rows[1].tree);
    engine::scenes().gotoScene("blank");
    SDL_DestroyRenderer(screen.sdl);
    SDL_FreeSurface(screen.surface);
    zorvel::resetDb();
    engine::app().shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
