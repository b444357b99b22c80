/*
 * Flattens a display tree into a list of six-vertex quads and replays that list through SDL.
 * collect walks the tree depth first and works out pixel positions, alpha, texture coordinates and
 * clip rectangles; draw then only reads the stored lists. Call collect before draw, and use a new
 * object for another state of the tree, since collect adds to the lists and never empties them.
 * Texts get textures of their own during the walk, while image textures are borrowed from the
 * renderer.
 */
#pragma once
// The baseline of the frame benchmarks: what the display tree shows right now, collected once as
// plain textured quads (with the clip rectangles of clipping groups), then issued straight to SDL
// with no tree walk, no transforms and no caches in between.
#include <SDL.h>

#include <vector>

#include "platform/display.h"
#include "platform/render.h"
#include "platform/text.h"

namespace select_bench {

struct Quad {
    SDL_Texture* texture = nullptr;
    SDL_Vertex v[6];
    int clip = -1;  // index into DirectQuads::clips, -1 for none
};

class DirectQuads {
public:
    DirectQuads(engine::Renderer& renderer, engine::TextEngine& text, double scale)
        : r_(renderer), text_(text), scale_(scale) {}
    // Destroys only the text textures made in visit; image textures are left to the renderer. This
    // must run while the SDL renderer still exists, because destroying that renderer frees its
    // textures too.
    ~DirectQuads() {
        for (auto* t : own_) SDL_DestroyTexture(t);
    }
    // A copy would destroy the same textures a second time.
    DirectQuads(const DirectQuads&) = delete;
    DirectQuads& operator=(const DirectQuads&) = delete;

    void collect(const engine::Node& root) { visit(root, -1); }

    // One frame: clear, every quad in order, flush.
    void draw() const {
        SDL_Renderer* sdl = r_.sdl();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        int clip = -1;
        for (const auto& q : quads_) {
            // The clip changes only where consecutive quads differ in it. Starting from -1 fits
            // the state the previous draw left, since each one ends by removing the clip
            // rectangle.
            if (q.clip != clip) {
                clip = q.clip;
                SDL_RenderSetClipRect(sdl, clip < 0 ? nullptr : &clips_[clip]);
            }
            SDL_RenderGeometry(sdl, q.texture, q.v, 6, nullptr, 0);
        }
        SDL_RenderSetClipRect(sdl, nullptr);
        // SDL may queue draw calls; flushing makes the queued work part of this call, and so of
        // any timing around it.
        SDL_RenderFlush(sdl);
    }
    size_t size() const { return quads_.size(); }

private:
    SDL_Vertex vertexAt(engine::Point p, float u, float v, SDL_Color c) const {
        return {{static_cast<float>(p.x * scale_), static_cast<float>(p.y * scale_)}, c, {u, v}};
    }
    void push(SDL_Texture* tex, const engine::Node& n, float u0, float v0, float u1, float v1, double alpha,
              int clip, engine::Point shift = {}) {
        const auto b = n.localBounds();
        auto at = [&](double x, double y) {
            auto p = n.localToContent({x, y});
            return engine::Point{p.x + shift.x, p.y + shift.y};
        };
        // The cast truncates: an alpha of 0.5 gives 127.
        const SDL_Color c{255, 255, 255, static_cast<Uint8>(255 * alpha)};
        Quad q;
        q.texture = tex;
        q.clip = clip;
        q.v[0] = vertexAt(at(b.x, b.y), u0, v0, c);
        q.v[1] = vertexAt(at(b.x + b.width, b.y), u1, v0, c);
        q.v[2] = vertexAt(at(b.x + b.width, b.y + b.height), u1, v1, c);
        // The corners run around the bounds from their origin, and the triangles 0-1-2 and 3-4-5
        // share the diagonal, so two corners are reused. Each corner is transformed by itself,
        // which keeps a rotated node rotated.
        q.v[3] = q.v[0];
        q.v[4] = q.v[2];
        q.v[5] = vertexAt(at(b.x, b.y + b.height), u0, v1, c);
        quads_.push_back(q);
    }
    void visit(const engine::Node& n, int clip) {
        if (!n.visible) return;
        // Returning here or at zero alpha drops the node's whole subtree.
        const double alpha = n.contentAlpha();
        if (alpha <= 0) return;
        if (n.kind() == engine::NodeKind::Group || n.kind() == engine::NodeKind::ScrollView) {
            const auto& g = static_cast<const engine::Group&>(n);
            if (g.clipChildren) {
                const auto a = g.localToContent({0, 0}), z = g.localToContent({g.clipWidth, g.clipHeight});
                clips_.push_back({static_cast<int>(a.x * scale_), static_cast<int>(a.y * scale_),
                                  static_cast<int>((z.x - a.x) * scale_),
                                  static_cast<int>((z.y - a.y) * scale_)});
                // clip is a by-value parameter, so the new index reaches only this group's
                // children; siblings visited later keep the outer one.
                clip = static_cast<int>(clips_.size()) - 1;
            }
            for (const auto& c : g.children()) visit(*c, clip);
            return;
        }
        if (n.kind() == engine::NodeKind::Image) {
            const auto& img = static_cast<const engine::Image&>(n);
            SDL_Texture* tex = r_.imageTexture(img.sheet ? img.sheet->file() : img.file);
            if (!tex) return;
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            // Frames count from 1, so frame 1 reads frames[0]; without a sheet or a frame the
            // whole texture is used. On a sheet 200 wide, a frame at x 50 with width 100 gets u
            // from 0.25 to 0.75.
            if (img.sheet && img.frame >= 1) {
                const auto& sheet = img.sheet->description().sheet;
                const auto& f = sheet.frames[img.frame - 1];
                const double sw = sheet.sheetContentWidth, sh = sheet.sheetContentHeight;
                u0 = static_cast<float>(f.x / sw), v0 = static_cast<float>(f.y / sh);
                u1 = static_cast<float>((f.x + f.width) / sw), v1 = static_cast<float>((f.y + f.height) / sh);
            }
            push(tex, n, u0, v0, u1, v1, alpha, clip);
        } else if (n.kind() == engine::NodeKind::Text) {
            const auto& t = static_cast<const engine::Text&>(n);
            if (t.text().empty()) return;
            TTF_Font* font = text_.font(t.font(), engine::fontPixelSize(t.fontSize(), scale_));
            if (!font) return;
            const int wrap = t.wrapWidth() > 0 ? static_cast<int>(t.wrapWidth() * scale_) : 0;
            SDL_Surface* s = text_.render(text_.layout(t.text(), font, wrap), font, t.align());
            if (!s) return;
            SDL_Texture* tex = SDL_CreateTextureFromSurface(r_.sdl(), s);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            // The texture has its own copy of the pixels, so the surface can go.
            SDL_FreeSurface(s);
            own_.push_back(tex);
            // An embossed text is its light and dark edges and then its face.
            if (t.embossed) {
                // The shift is in content units and comes to one output pixel: at scale_ 2 it is
                // 0.5, which vertexAt multiplies back to 1.
                push(tex, n, 0, 0, 1, 1, alpha, clip, {1 / scale_, 1 / scale_});
                push(tex, n, 0, 0, 1, 1, alpha, clip, {-1 / scale_, -1 / scale_});
            }
            push(tex, n, 0, 0, 1, 1, alpha, clip);
        } else if (n.kind() == engine::NodeKind::Rect) {
            const auto& rect = static_cast<const engine::RectShape&>(n);
            // With no texture SDL fills from the vertex colours alone, so the zero texture
            // coordinates have no effect.
            if (rect.hasFill) push(nullptr, n, 0, 0, 0, 0, alpha, clip);
        }
    }

    engine::Renderer& r_;
    engine::TextEngine& text_;
    double scale_;
    std::vector<Quad> quads_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Texture*> own_;
};

}  // namespace select_bench
