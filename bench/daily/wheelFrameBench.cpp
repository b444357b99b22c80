// Cost of one frame of the wheel screen while the wheel spins (drum, eight sectors, theme pictures,
// the sixteen light rays, banner, prompt and Stop) on a 1080 x 1920 screen drawn by the software
// renderer, against the same triangles issued straight to SDL. Prints the ratio and its goal.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/system.h"
#include "platform/text.h"
#include "scenes/selectTheme.h"
#include "scripts/atlases.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// One picture as a hand-written loop keeps it: its texture and its triangles in pixels.
struct Piece {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> v;
};

SDL_Vertex vertexAt(engine::Point p, double scale, float u, float v, SDL_Color c) {
    return {{static_cast<float>(p.x * scale), static_cast<float>(p.y * scale)}, c, {u, v}};
}

// Turned pictures are cut to the screen, as the renderer cuts them before SDL sees them.
std::vector<SDL_Vertex> cutToScreen(std::vector<SDL_Vertex> poly) {
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float k) {
        SDL_Vertex v = a;
        v.position.x += (b.position.x - a.position.x) * k;
        v.position.y += (b.position.y - a.position.y) * k;
        v.tex_coord.x += (b.tex_coord.x - a.tex_coord.x) * k;
        v.tex_coord.y += (b.tex_coord.y - a.tex_coord.y) * k;
        return v;
    };
    auto cut = [&](auto value) {
        std::vector<SDL_Vertex> next;
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex &a = poly[i], &b = poly[(i + 1) % poly.size()];
            const float va = value(a), vb = value(b);
            if (va >= 0) next.push_back(a);
            if ((va >= 0) != (vb >= 0)) next.push_back(lerp(a, b, va / (va - vb)));
        }
        poly.swap(next);
    };
    cut([](const SDL_Vertex& v) { return v.position.x; });
    cut([](const SDL_Vertex& v) { return kWidth - v.position.x; });
    cut([](const SDL_Vertex& v) { return v.position.y; });
    cut([](const SDL_Vertex& v) { return kHeight - v.position.y; });
    std::vector<SDL_Vertex> triangles;
    for (size_t i = 2; i < poly.size(); ++i)
        triangles.insert(triangles.end(), {poly[0], poly[i - 1], poly[i]});
    return triangles;
}

void pushPiece(std::vector<Piece>& out, SDL_Texture* tex, const engine::Node& n, double scale, float u0,
               float v0, float u1, float v1, double alpha) {
    const auto b = n.localBounds();
    const auto t = n.contentTransform();
    const SDL_Color c{255, 255, 255, static_cast<Uint8>(255 * alpha)};
    const auto p00 = vertexAt(n.localToContent({b.x, b.y}), scale, u0, v0, c);
    const auto p10 = vertexAt(n.localToContent({b.x + b.width, b.y}), scale, u1, v0, c);
    const auto p11 = vertexAt(n.localToContent({b.x + b.width, b.y + b.height}), scale, u1, v1, c);
    const auto p01 = vertexAt(n.localToContent({b.x, b.y + b.height}), scale, u0, v1, c);
    if (t.b == 0 && t.c == 0)
        out.push_back({tex, {p00, p10, p11, p00, p11, p01}});
    else
        out.push_back({tex, cutToScreen({p00, p10, p11, p01})});
}

// Text textures made here, freed after the run.
std::vector<SDL_Texture*>& ownTextures() {
    static std::vector<SDL_Texture*> list;
    return list;
}

// Collects what the tree shows right now as plain triangles, textures made once.
void collect(const engine::Node& n, engine::Renderer& r, engine::TextEngine& text, SDL_Renderer* sdl,
             double scale, std::vector<Piece>& out) {
    if (!n.visible) return;
    const double alpha = n.contentAlpha();
    if (alpha <= 0) return;
    if (n.kind() == engine::NodeKind::Group || n.kind() == engine::NodeKind::ScrollView) {
        for (const auto& c : static_cast<const engine::Group&>(n).children())
            collect(*c, r, text, sdl, scale, out);
        return;
    }
    if (n.kind() == engine::NodeKind::Image) {
        const auto& img = static_cast<const engine::Image&>(n);
        const std::string& file = img.sheet ? img.sheet->file() : img.file;
        SDL_Texture* tex = r.imageTexture(file);
        if (!tex) return;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (img.sheet && img.frame >= 1) {
            const auto& sheet = img.sheet->description().sheet;
            const auto& f = sheet.frames[img.frame - 1];
            const double sw = sheet.sheetContentWidth, sh = sheet.sheetContentHeight;
            u0 = static_cast<float>(f.x / sw), v0 = static_cast<float>(f.y / sh);
            u1 = static_cast<float>((f.x + f.width) / sw), v1 = static_cast<float>((f.y + f.height) / sh);
        }
        pushPiece(out, tex, n, scale, u0, v0, u1, v1, alpha);
    } else if (n.kind() == engine::NodeKind::Text) {
        const auto& t = static_cast<const engine::Text&>(n);
        if (t.text().empty()) return;
        TTF_Font* font = text.font(t.font(), engine::fontPixelSize(t.fontSize(), scale));
        if (!font) return;
        SDL_Surface* s = text.render(text.layout(t.text(), font, 0), font, t.align());
        if (!s) return;
        SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl, s);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        ownTextures().push_back(tex);
        pushPiece(out, tex, n, scale, 0, 0, 1, 1, alpha);
    } else if (n.kind() == engine::NodeKind::Rect) {
        pushPiece(out, nullptr, n, scale, 0, 0, 0, 0, alpha);
    }
}

double microsPerCall(const std::function<void()>& fn, int iterations) {
    fn();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / iterations;
}

}  // namespace

int main() {
    const auto data =
        std::filesystem::temp_directory_path() / ("zorvel-wheel-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = kWidth;
    o.screenHeight = kHeight;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = 5;
    engine::app().startHeadless(o);
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::db().openAllDB();
    engine::scenes().registerScene("selectTheme", zorvel::newSelectTheme);

    // The wheel slid in, its lights up, spinning for a second with Stop shown.
    engine::scenes().gotoScene("selectTheme");
    engine::app().advance(1100);
    auto* scene = dynamic_cast<zorvel::selectTheme*>(engine::scenes().findScene("selectTheme"));
    scene->wheel()->roll([] {});
    engine::app().advance(1070);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Kept to the end of the process: its destructor would end the font library under the app's
    // own text engine, which closes its fonts at exit.
    static auto* keptText = new engine::TextEngine();
    std::shared_ptr<engine::TextEngine> text(keptText, [](engine::TextEngine*) {});
    const double scale = engine::sys().screen().scale;
    double tree = 0, direct = 0;
    size_t pieces = 0;
    {
        engine::Renderer renderer(sdl, text);
        renderer.setScale(scale);
        renderer.drawFrame(engine::stage());
        std::vector<Piece> list;
        collect(engine::stage(), renderer, *text, sdl, scale, list);
        pieces = list.size();
        auto viaTree = [&] {
            renderer.drawFrame(engine::stage());
            SDL_RenderFlush(sdl);
        };
        auto straight = [&] {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (const auto& p : list)
                if (!p.v.empty())
                    SDL_RenderGeometry(sdl, p.texture, p.v.data(), static_cast<int>(p.v.size()), nullptr, 0);
            SDL_RenderFlush(sdl);
        };
        tree = microsPerCall(viaTree, 40);
        direct = microsPerCall(straight, 40);
        for (auto* t : ownTextures()) SDL_DestroyTexture(t);
        ownTextures().clear();
    }
    std::printf("spinning wheel at %d x %d, software renderer: %zu pictures\n", kWidth, kHeight, pieces);
    std::printf("tree %.0f us, direct %.0f us: %.2f x the direct draws (goal 1.3 x)\n", tree, direct,
                tree / direct);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    zorvel::resetDb();
    engine::app().shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return 0;
}
