// Draw cost of the display tree against the same SDL draws issued by hand: about 150 atlas
// images and 30 texts on a 1080 x 1920 screen, drawn by the software renderer. Prints the ratio.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/render.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kImages = 150, kTexts = 30;
constexpr int kFramesPerSide = 8, kFramePixels = 64;

// One picture as a hand-written loop would keep it.
struct Sprite {
    double x, y, w, h, rotation, xScale, yScale;
    float u0, v0, u1, v1;
};
struct Label {
    double x, y, w, h;
    SDL_Texture* texture;
};

struct Scene {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<engine::TextEngine> text;
    std::unique_ptr<engine::Renderer> renderer;
    engine::GroupPtr root;
    double scale = 1;
    SDL_Texture* atlas = nullptr;
    std::vector<Sprite> sprites;
    std::vector<Label> labels;
    std::string dir;

    Scene() {
        dir = (std::filesystem::temp_directory_path() / "zorvel-draw-bench").string();
        std::filesystem::create_directories(dir);
        // An 8 x 8 atlas of 64-pixel frames in different colours.
        int side = kFramesPerSide * kFramePixels;
        SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA8888);
        for (int i = 0; i < kFramesPerSide * kFramesPerSide; ++i) {
            SDL_Rect r{(i % kFramesPerSide) * kFramePixels, (i / kFramesPerSide) * kFramePixels, kFramePixels,
                       kFramePixels};
            SDL_FillRect(a, &r, SDL_MapRGBA(a->format, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255, 255));
        }
        std::string atlasFile = dir + "/atlas.png";
        IMG_SavePNG(a, atlasFile.c_str());
        SDL_FreeSurface(a);

        engine::System::Config c;
        c.pixelWidth = kWidth;
        c.pixelHeight = kHeight;
        c.resourceDir = dir;
        c.headless = true;
        engine::sys().configure(c);
        scale = engine::sys().screen().scale;

        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        text = std::make_shared<engine::TextEngine>();
        engine::setTextMeasurer(std::make_shared<engine::SdlTextMeasurer>(text, scale));
        renderer = std::make_unique<engine::Renderer>(sdl, text);
        renderer->setScale(scale);

        atlas::Description d;
        for (int i = 0; i < kFramesPerSide * kFramesPerSide; ++i) {
            d.sheet.frames.push_back({(i % kFramesPerSide) * kFramePixels,
                                      (i / kFramesPerSide) * kFramePixels, kFramePixels, kFramePixels});
        }
        d.sheet.sheetContentWidth = side;
        d.sheet.sheetContentHeight = side;
        auto sheet = std::make_shared<engine::ImageSheet>("atlas.png", d);

        // A game screen's shape: rows of tiles in groups, a few turned and scaled.
        root = engine::newGroup();
        auto grid = engine::newGroup(root.get());
        grid->x = 10;
        grid->y = 200;
        for (int i = 0; i < kImages; ++i) {
            int frame = 1 + i % (kFramesPerSide * kFramesPerSide);
            auto img = engine::newImage(grid.get(), sheet, frame, 28, 28);
            img->x = 15 + (i % 10) * 30;
            img->y = 15 + (i / 10) * 22;
            img->rotation = (i % 7 == 0) ? 15.0 * (i % 5) : 0;
            img->xScale = (i % 11 == 0) ? -1.2 : 1;
            img->yScale = (i % 13 == 0) ? 0.8 : 1;
            const auto& f = d.sheet.frames[frame - 1];
            // The baseline computes the same placement without a tree.
            sprites.push_back({grid->x + img->x, grid->y + img->y, 28, 28, img->rotation, img->xScale,
                               img->yScale, static_cast<float>(f.x) / side, static_cast<float>(f.y) / side,
                               static_cast<float>(f.x + f.width) / side,
                               static_cast<float>(f.y + f.height) / side});
        }
        for (int i = 0; i < kTexts; ++i) {
            engine::TextOptions o;
            o.text = "Слово " + std::to_string(i);
            o.x = 60 + (i % 3) * 100;
            o.y = 20 + (i / 3) * 18;
            o.fontSize = 12;
            o.color = {1, 1, 0.5, 1};
            auto t = engine::newText(root.get(), o);
            labels.push_back({t->x, t->y, t->width, t->height, nullptr});
        }
        // One tree frame fills the renderer's text cache; the baseline gets the same textures.
        renderer->drawFrame(*root);
        atlas = renderer->imageTexture("atlas.png");
        TTF_Font* font = text->font("", engine::fontPixelSize(12, scale));
        for (int i = 0; i < kTexts; ++i) {
            auto layout = text->layout("Слово " + std::to_string(i), font, 0);
            SDL_Surface* s = text->render(layout, font, engine::TextAlign::Left);
            labels[i].texture = SDL_CreateTextureFromSurface(sdl, s);
            SDL_SetTextureBlendMode(labels[i].texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// With state.range(0) set, everything is clipped to one pixel: the rasteriser has next to nothing
// to do, so the pair compares what the tree adds on the CPU side (walk, transforms, vertices).
void BM_TreeDraw(benchmark::State& state) {
    Scene& s = scene();
    const SDL_Rect onePixel{0, 0, 1, 1};
    for (auto _ : state) {
        if (state.range(0)) {
            SDL_RenderSetClipRect(s.sdl, &onePixel);
            s.renderer->drawTree(*s.root);
        } else {
            s.renderer->drawFrame(*s.root);
        }
        SDL_RenderFlush(s.sdl);
    }
}

// The same clear, the same textures, the same SDL_RenderGeometry calls, placed by hand.
void BM_DirectDraw(benchmark::State& state) {
    Scene& s = scene();
    std::vector<SDL_Vertex> v;
    v.reserve(6);
    const double k = s.scale;
    auto quad = [&](double cx, double cy, double w, double h, double rot, double sx, double sy, float u0,
                    float v0, float u1, float v1, SDL_Color c) {
        double rad = rot * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
        auto p = [&](double lx, double ly, float u, float vv) {
            lx *= sx, ly *= sy;
            return SDL_Vertex{{static_cast<float>((cx + cs * lx - sn * ly) * k),
                               static_cast<float>((cy + sn * lx + cs * ly) * k)},
                              c,
                              {u, vv}};
        };
        SDL_Vertex tl = p(-w / 2, -h / 2, u0, v0), tr = p(w / 2, -h / 2, u1, v0);
        SDL_Vertex bl = p(-w / 2, h / 2, u0, v1), br = p(w / 2, h / 2, u1, v1);
        v.assign({tl, tr, br, tl, br, bl});
    };
    const SDL_Rect onePixel{0, 0, 1, 1};
    for (auto _ : state) {
        if (state.range(0)) {
            SDL_RenderSetClipRect(s.sdl, &onePixel);
        } else {
            SDL_SetRenderDrawColor(s.sdl, 0, 0, 0, 255);
            SDL_RenderSetClipRect(s.sdl, nullptr);
            SDL_RenderClear(s.sdl);
        }
        for (const auto& sp : s.sprites) {
            quad(sp.x, sp.y, sp.w, sp.h, sp.rotation, sp.xScale, sp.yScale, sp.u0, sp.v0, sp.u1, sp.v1,
                 {255, 255, 255, 255});
            SDL_RenderGeometry(s.sdl, s.atlas, v.data(), 6, nullptr, 0);
        }
        for (const auto& l : s.labels) {
            quad(l.x, l.y, l.w, l.h, 0, 1, 1, 0, 0, 1, 1, {255, 255, 128, 255});
            SDL_RenderGeometry(s.sdl, l.texture, v.data(), 6, nullptr, 0);
        }
        SDL_RenderFlush(s.sdl);
    }
}

BENCHMARK(BM_DirectDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TreeDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Prints as usual and remembers each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.iterations > 0)
                perIteration[r.run_name.function_name + "/" + r.run_name.args] =
                    r.real_accumulated_time / r.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* arg) {
        double tree = reporter.perIteration[std::string("BM_TreeDraw/") + arg];
        double direct = reporter.perIteration[std::string("BM_DirectDraw/") + arg];
        return tree > 0 && direct > 0 ? tree / direct : 0.0;
    };
    std::printf("display tree / direct SDL draws, whole frames: %.3f (goal: at most 1.3)\n", ratio("0"));
    std::printf("display tree / direct SDL draws, CPU side only: %.3f\n", ratio("1"));
    benchmark::Shutdown();
    return 0;
}
