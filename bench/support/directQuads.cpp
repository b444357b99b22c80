/*
 * Walks a display tree once into a flat list of quads in draw order, then draws that list with
 * plain SDL calls. startGame brings up the game the tree comes from, collect fills the list,
 * drawDirect can then run many times over it, and freeOwnTextures ends the work. Quads hold bare
 * texture pointers: image textures are looked up in the engine's renderer and not freed here,
 * while text textures are made here and kept in one shared list.
 */
#include "directQuads.h"

#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/app.h"
#include "scripts/atlases.h"
#include "scripts/db.h"
#include "scripts/gv.h"

namespace bench_support {

namespace {
std::vector<SDL_Texture*>& ownTextures() {
    static std::vector<SDL_Texture*> list;
    return list;
}

SDL_Vertex vertexAt(engine::Point p, double scale, float u, float v, SDL_Color c) {
    return {{static_cast<float>(p.x * scale), static_cast<float>(p.y * scale)}, c, {u, v}};
}

void pushQuad(std::vector<Quad>& out, SDL_Texture* tex, const engine::Node& n, double scale, float u0,
              float v0, float u1, float v1, double alpha) {
    // The corners are transformed one by one, so a rotated node gives a rotated quad and not the
    // upright box around it.
    const auto b = n.localBounds();
    const auto p00 = n.localToContent({b.x, b.y}), p10 = n.localToContent({b.x + b.width, b.y});
    const auto p11 = n.localToContent({b.x + b.width, b.y + b.height}),
               p01 = n.localToContent({b.x, b.y + b.height});
    // White leaves the texture's colours as they are, and the alpha is cut to a whole number: 0.5
    // gives 127.
    const SDL_Color c{255, 255, 255, static_cast<Uint8>(255 * alpha)};
    const std::vector<SDL_Vertex> six{vertexAt(p00, scale, u0, v0, c), vertexAt(p10, scale, u1, v0, c),
                                      vertexAt(p11, scale, u1, v1, c), vertexAt(p00, scale, u0, v0, c),
                                      vertexAt(p11, scale, u1, v1, c), vertexAt(p01, scale, u0, v1, c)};
    Quad q{tex, {}};
    // Textured quads are split as the renderer splits them, so both sides draw the same triangles.
    if (tex)
        engine::splitLongTriangles(six, q.v);
    else
        q.v = six;
    out.push_back(std::move(q));
}
}  // namespace

void collect(const engine::Node& n, engine::Renderer& r, engine::TextEngine& text, SDL_Renderer* sdl,
             double scale, std::vector<Quad>& out) {
    if (!n.visible) return;
    const double alpha = n.contentAlpha();
    // This stops the descent too: a group at alpha 0 adds none of its children.
    if (alpha <= 0) return;
    if (n.kind() == engine::NodeKind::Group || n.kind() == engine::NodeKind::ScrollView) {
        // Children are appended in their stored order, which drawDirect keeps, so later ones land
        // on top.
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
        // Frames count from 1; without a sheet or a frame the whole texture is used. A frame at x
        // 256, 128 wide, on a sheet 1024 wide gives u from 0.25 to 0.375.
        if (img.sheet && img.frame >= 1) {
            const auto& sheet = img.sheet->description().sheet;
            const auto& f = sheet.frames[img.frame - 1];
            const double sw = sheet.sheetContentWidth, sh = sheet.sheetContentHeight;
            u0 = static_cast<float>(f.x / sw), v0 = static_cast<float>(f.y / sh);
            u1 = static_cast<float>((f.x + f.width) / sw), v1 = static_cast<float>((f.y + f.height) / sh);
        }
        pushQuad(out, tex, n, scale, u0, v0, u1, v1, alpha);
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
        pushQuad(out, tex, n, scale, 0, 0, 1, 1, alpha);
    } else if (n.kind() == engine::NodeKind::Rect) {
        pushQuad(out, nullptr, n, scale, 0, 0, 0, 0, alpha);
    }
}

// Call it before the SDL renderer is destroyed, which takes its textures with it, and after the
// last drawDirect of quads with text, whose pointers it leaves dangling. Clearing the list makes a
// second call do nothing.
void freeOwnTextures() {
    for (auto* t : ownTextures()) SDL_DestroyTexture(t);
    ownTextures().clear();
}

void drawDirect(SDL_Renderer* sdl, const std::vector<Quad>& quads) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const auto& q : quads)
        SDL_RenderGeometry(sdl, q.texture, q.v.data(), static_cast<int>(q.v.size()), nullptr, 0);
}

std::filesystem::path startGame(const std::string& name, int width, int height, int seed) {
    const auto data = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    engine::AppOptions o;
    o.headless = true;
    o.platform = "android";
    o.screenWidth = width;
    o.screenHeight = height;
    o.resourceDir = ZORVEL_ASSETS_DIR;
    o.dataDir = data.string();
    o.seed = seed;
    engine::app().startHeadless(o);
    // The order matters: loadAtlases is given the values that rebuildGv has just built.
    zorvel::rebuildGv();
    zorvel::loadAtlases(zorvel::gv());
    zorvel::db().openAllDB();
    return data;
}

double microsPerCall(const std::function<void()>& fn, int iterations) {
    fn();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) fn();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / iterations;
}

}  // namespace bench_support
