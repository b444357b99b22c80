#pragma once
// Draws the display tree with an SDL_Renderer: exact affine quads through SDL_RenderGeometry,
// cached image textures, text textures rendered at the pixel size they appear at, rounded
// rectangles with outlines, lines, tint and composed alpha, clipping groups.

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display.h"
#include "platform/system.h"
#include "platform/text.h"

namespace engine {

// The triangles (three vertices each) with every edge longer than 512 pixels halved until none
// is: SDL's software rasteriser reads outside the texture on long thin turned triangles, so every
// textured draw goes through this first.
void splitLongTriangles(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out);

class Renderer {
public:
    // `sdl` stays owned by the caller and must outlive the renderer.
    Renderer(SDL_Renderer* sdl, std::shared_ptr<TextEngine> text);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Pixels per content unit; content (0, 0) is pixel (0, 0).
    void setScale(double scale) { scale_ = scale; }
    double scale() const { return scale_; }

    // Clears to black and draws the tree under `root` (does not present).
    void drawFrame(Group& root);
    // Draws one subtree as if `root` hung under the stage, without clearing.
    void drawTree(Group& root);

    // The texture of an image file (resource-relative or absolute), loaded once; null when the
    // file is missing or undecodable (it is then listed in missingFiles()).
    SDL_Texture* imageTexture(const std::string& file);
    // Files that could not be loaded, fonts included; the app reports them.
    std::set<std::string> missingFiles() const;
    // Problems met while drawing other than missing files (an atlas frame out of range...).
    const std::set<std::string>& drawErrors() const { return drawErrors_; }

    size_t cachedTextTextures() const { return textCache_.size(); }
    size_t cachedImageTextures() const { return images_.size(); }
    // Images drawn so far with and without blending (opaque pictures at full strength skip it).
    struct DrawStats {
        std::uint64_t blendedImages = 0;
        std::uint64_t unblendedImages = 0;
    };
    const DrawStats& drawStats() const { return stats_; }
    static constexpr size_t kTextCacheLimit = 512;
    SDL_Renderer* sdl() const { return sdl_; }

    // Low-level: draws a textured (or, with a null texture, plain) triangle list.
    void drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices);

private:
    struct Clip;
    void visit(const Node& node, const Affine& parent, double alpha, const Color& tint);
    void drawImage(const Image& image, const Affine& t, SDL_Color color);
    void drawRect(const RectShape& rect, const Affine& t, double alpha, const Color& tint);
    void drawText(const Text& text, const Affine& t, double alpha, const Color& tint);
    void drawLine(const Line& line, const Affine& t, SDL_Color color);
    void pushQuad(const Affine& t, const Rect& r, float u0, float v0, float u1, float v1, SDL_Color c);

    // Looked up every frame for every text, so the lookup compares views and copies nothing.
    struct TextKeyView {
        std::string_view text, font;
        int pixelSize, wrapPixels, basePixelSize;
        TextAlign align;
        auto tie() const { return std::tie(text, font, pixelSize, wrapPixels, basePixelSize, align); }
    };
    struct TextKey {
        std::string text, font;
        int pixelSize, wrapPixels, basePixelSize;
        TextAlign align;
        TextKeyView view() const { return {text, font, pixelSize, wrapPixels, basePixelSize, align}; }
    };
    struct TextKeyLess {
        using is_transparent = void;
        static TextKeyView v(const TextKey& k) { return k.view(); }
        static const TextKeyView& v(const TextKeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return v(a).tie() < v(b).tie();
        }
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        std::list<TextKey>::iterator lru;
    };
    SDL_Texture* textTexture(const Text& text, int pixelSize);
    static bool fullyOpaque(SDL_Surface* picture);

    SDL_Renderer* sdl_;
    std::shared_ptr<TextEngine> text_;
    double scale_ = 1;
    std::unordered_map<std::string, SDL_Texture*> images_;
    std::set<std::string> missingImages_;
    std::unordered_set<SDL_Texture*> opaqueImages_;
    DrawStats stats_;
    std::set<std::string> drawErrors_;
    std::map<TextKey, TextEntry, TextKeyLess> textCache_;
    std::list<TextKey> textLru_;  // most recently used first
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> clipStack_;
};

}  // namespace engine
