// The launch, from building the game-wide values to the first frame drawn over the scene it routes
// to (the terms overlay of a player who has not accepted them yet), against decoding the nine
// atlases of the same bucket into textures alone; both measured in the same run, interleaved.
// Textures are cold in both: a fresh renderer for every launch.

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/atlasDescription.h"
#include "platform/app.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/launch.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1080, kHeight = 1920;

double millis(const std::function<void()>& body) {
    auto t0 = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Where a launch routes to; it only has to be there.
class StandIn : public engine::Scene {};

}  // namespace

int main() {
    const auto data =
        std::filesystem::temp_directory_path() / ("zorvel-launch-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 3;
    engine::app().startHeadless(o);
    engine::SceneManager& scenes = engine::scenes();
    scenes.registerScene("launch", zorvel::newLaunch);
    scenes.registerScene("termsAndPrivacy", [] { return std::make_unique<StandIn>(); });
    scenes.registerScene("blank", [] { return std::make_unique<StandIn>(); });

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto text = std::make_shared<engine::TextEngine>();
    const double scale = engine::sys().screen().scale;

    auto launch = [&] {
        zorvel::resetDb();
        zorvel::rebuildGv();
        scenes.gotoScene("launch");
        engine::app().advance(1);
        engine::Renderer renderer(sdl, text);
        renderer.setScale(scale);
        renderer.drawFrame(engine::stage());
        SDL_RenderFlush(sdl);
    };
    const std::string bucket = zorvel::gv().bucket;
    auto decodeAtlases = [&] {
        for (const auto& name : atlas::atlasNames()) {
            const auto file = engine::sys().resourcePath(atlas::imagePath(bucket, name));
            SDL_Surface* image = IMG_Load(file.c_str());
            if (!image) {
                std::fprintf(stderr, "cannot decode %s\n", file.c_str());
                std::exit(1);
            }
            SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, image);
            SDL_FreeSurface(image);
            SDL_DestroyTexture(texture);
        }
    };

    launch();  // the first start copies the database; the rounds measure later starts
    std::vector<double> launches, atlases;
    for (int round = 0; round < 11; ++round) {
        scenes.gotoScene("blank");
        engine::app().advance(1);
        scenes.removeScene("launch");  // so every round builds it anew
        launches.push_back(millis(launch));
        atlases.push_back(millis(decodeAtlases));
    }
    const double l = median(launches), a = median(atlases);
    std::printf("launch to its first frame at %d x %d (bucket %s): %.1f ms\n", kWidth, kHeight,
                bucket.c_str(), l);
    std::printf("decoding the nine atlases alone: %.1f ms\n", a);
    std::printf("ratio %.2f (goal <= 1.5)\n", l / a);

    scenes.gotoScene("blank");
    engine::app().shutdown();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    zorvel::resetDb();
    std::filesystem::remove_all(data);
    return 0;
}
