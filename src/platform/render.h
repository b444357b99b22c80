#pragma once
// Draws the display tree with an SDL_Renderer: exact affine quads through SDL_RenderGeometry,
// image textures decoded on worker threads and kept while the tree uses them (within a memory
// budget, least recently used first out), text textures rendered at the pixel size they appear at, rounded
// rectangles with outlines, lines, tint and composed alpha, clipping groups.

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display.h"
#include "platform/imageDecoder.h"
#include "platform/system.h"
#include "platform/text.h"

namespace engine {

// The triangles (three vertices each) with every edge longer than 512 pixels halved until none
// is: SDL's software rasteriser reads outside the texture on long thin turned triangles, so every
// textured draw goes through this first.
void splitLongTriangles(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out);

// What a frame sent to SDL, in order: every SDL_RenderGeometry call with its texture, the blend
// mode it was drawn with and the clip rectangle in force. The frame benchmarks replay it as the
// baseline a frame of the display tree is measured against: the same draws without the tree.
struct DrawList {
    struct Call {
        SDL_Texture* texture = nullptr;  // null for plain shapes
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{};
        size_t first = 0, count = 0;  // its run of `vertices`
    };
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;

    void clear() {
        calls.clear();
        vertices.clear();
    }
    // Clears the target to black as a frame does and issues every call as it was recorded. The
    // textures are the recording renderer's: it must outlive the list and still hold them.
    void replay(SDL_Renderer* sdl) const;
};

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

    // One drawn piece as it lands on the screen: a fingerprint of its pixels (corners snapped as
    // they are drawn, colours in 8 bits, its texture, its clip), the pixel box it may touch and
    // the node that draws it (a frame's pieces are matched with the last frame's by their nodes).
    struct Piece {
        std::uint64_t look = 0;
        SDL_Rect box{};
        bool resampled = false;   // an upright picture or text, which SDL may copy scaled
        std::uintptr_t node = 0;  // the node that draws it
    };
    // Every piece under `root` in drawing order, as drawFrame would draw them now.
    void survey(const Group& root, std::vector<Piece>& out) const;
    // The window's frame: draws `root` into a frame kept between calls, only inside the boxes of
    // the pieces that changed since the last call (their old and new places), then copies that
    // frame to the renderer's target. Whole frames when `whole` (the window lost its pixels),
    // when most of the screen changed or when the renderer cannot keep a frame. False, with
    // nothing drawn, when no piece changed: there is nothing new to present.
    bool drawChanges(Group& root, bool whole);
    // The frame kept by drawChanges, when the window shows it (null before the first, after a
    // frame drawn straight into the window, or when the renderer has none).
    SDL_Texture* keptFrame() const { return keptValid_ ? kept_ : nullptr; }
    bool keepsFrames() const { return kept_ != nullptr; }
    // The renderer's textures drawn into lost their pixels (SDL_RENDER_TARGETS_RESET): the kept
    // frame is drawn whole again and the baked pictures anew.
    void targetsLost();
    // What drawChanges did so far.
    struct ChangeStats {
        std::uint64_t unchanged = 0;  // calls with nothing to draw
        std::uint64_t partial = 0;    // frames drawn only where pieces changed
        std::uint64_t whole = 0;      // whole frames
        double lastShare = 0;         // the share of the screen the last frame drew
    };
    const ChangeStats& changeStats() const { return changeStats_; }
    // Above this share of the screen a frame is drawn whole: the boxes' bookkeeping and the
    // passes over the tree cost more than they save.
    static constexpr double kWholeFrameShare = 0.5;
    static constexpr size_t kMostRegions = 4;
    // Draws one subtree as if `root` hung under the stage, without clearing.
    void drawTree(Group& root);

    // The texture of an image file (resource-relative or absolute), loaded once and kept while
    // it is used; null when the file is missing or undecodable (then listed in missingFiles()).
    // A picture asked for with requestImage is only uploaded; one still being decoded is waited
    // for alone. While a frame draws, the first picture it finds not uploaded puts all of the
    // frame's pictures at the front of the decode queue.
    SDL_Texture* imageTexture(const std::string& file);
    // Starts decoding an image file on a worker thread, ahead of its first draw. A picture whose
    // texture is still held (its scene is going) is kept for the screen that asked, as if decoded
    // ahead.
    void requestImage(const std::string& file);
    // The picture needs no more decoding: it is uploaded, decoded and waiting, or not asked for.
    bool imageDecoded(const std::string& file) const;
    // Uploads the pictures the workers have finished (the frame does this itself first).
    void uploadDecoded();
    // Uploads finished pictures until `budgetMs` has gone (one at
    // least); true while pictures asked for are still to be uploaded. The window's loop calls it
    // between frames, so that the pictures a screen decodes ahead for the next one are textures
    // before the tap that opens it, and that tap's frame only draws them.
    bool uploadDecodedFor(double budgetMs);
    // Blocks until the workers have decoded everything asked for (tests and benchmarks).
    void waitForDecodes() { decoder_.waitIdle(); }
    ImageDecoder::Stats decodeStats() const { return decoder_.stats(); }

    // Textures of pictures no node under `root` uses any more and that were drawn before (their
    // scene is gone) are destroyed. A frame does this by itself whenever the scenes under its
    // root change. Atlases stay, within the budget: every screen draws from the same few, and a
    // screen come back to would otherwise wait for its atlases to be decoded again.
    void releaseUnusedImages(const Group& root);
    // Above this many bytes of image textures, those no node uses are destroyed, the least
    // recently drawn first; pictures in use stay whatever they weigh.
    void setImageBudget(size_t bytes) { imageBudget_ = bytes; }
    static constexpr size_t kMostWaitingDecodes = 64;
    static constexpr size_t kDefaultImageBudget = size_t{192} << 20;
    size_t cachedImageTextures() const { return images_.size(); }
    size_t imageTextureBytes() const { return imageBytes_; }
    bool holdsImage(const std::string& file) const { return images_.count(file) != 0; }
    // Files that could not be loaded, fonts included; the app reports them.
    std::set<std::string> missingFiles() const;

    // Pictures of baked groups (Group::baked) held right now, and what they weigh.
    size_t bakedPictures() const { return bakes_.size(); }
    size_t bakedBytes() const { return bakedBytes_; }
    // Times a baked group's picture was drawn anew (tests and benchmarks).
    std::uint64_t bakesMade() const { return bakesMade_; }
    // A baked picture is at most this many pixels on a side; a larger group is drawn into it at a
    // lower density.
    static constexpr int kLargestBake = 4096;
    // A turned picture up to this many pixels a side is drawn in at twice its density on screen.
    static constexpr int kFineBake = 2048;
    // Baking on or off, for comparing a baked frame with the same frame drawn piece by piece.
    void setBaking(bool on) { bakingWanted_ = on; }

    // SDL's software renderer copies a picture drawn at another size than its texture's through
    // a stretch made anew for every draw (into a scratch surface, when it blends), and a stretch
    // cut by a clip rectangle samples from texels shifted by the cut. A picture that holds one
    // size on screen for two frames is therefore stretched once into a texture of that size, the
    // very stretch SDL makes, and copied pixel for pixel from then on: the same pixels whole or
    // cut, so a partial frame no longer takes in every scaled picture its region touches.
    // Pictures cut by a clipping group keep the direct stretch (the cut shifts its samples in a
    // whole frame too). Fitted copies weigh at most kFittedBytes; one no frame draws goes.
    static constexpr size_t kFittedBytes = size_t{64} << 20;
    size_t fittedPictures() const;
    size_t fittedBytes() const { return fittedBytes_; }
    // Fitted copies on or off, for comparing a frame with the same frame stretched by SDL.
    void setFitting(bool on) { fittingWanted_ = on; }

    size_t cachedTextTextures() const { return textCache_.size(); }
    size_t textTextureBytes() const { return textBytes_; }
    // Images drawn so far with and without blending (opaque pictures at full strength skip it).
    struct DrawStats {
        std::uint64_t blendedImages = 0;
        std::uint64_t unblendedImages = 0;
    };
    const DrawStats& drawStats() const { return stats_; }
    // Text textures kept for reuse weigh at most this much; the least recently drawn go first.
    static constexpr size_t kTextCacheBytes = size_t{24} << 20;
    // A text first drawn less than this long ago (by the app clock) is not kept once a frame no
    // longer draws it: numbers that count up show each value for a frame or two, and would
    // otherwise fill the cache with one texture per value.
    static constexpr double kTextKeptAfterMs = 1000;
    void setTextCacheBytes(size_t bytes) { textBudget_ = bytes; }
    SDL_Renderer* sdl() const { return sdl_; }

    // Low-level: draws a textured (or, with a null texture, plain) triangle list.
    void drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices);

    // While set, every draw is also appended to `list` (null stops it).
    void recordDraws(DrawList* list) { record_ = list; }

private:
    struct Clip;
    void visit(const Node& node, const Affine& parent, double alpha, const Color& tint);
    void drawImage(const Image& image, const Affine& t, SDL_Color color);
    void drawRect(const RectShape& rect, const Affine& t, double alpha, const Color& tint);
    void drawText(const Text& text, const Affine& t, double alpha, const Color& tint);
    void drawLine(const Line& line, const Affine& t, SDL_Color color);
    void pushQuad(const Affine& t, const Rect& r, float u0, float v0, float u1, float v1, SDL_Color c);
    void geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count);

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
        size_t bytes = 0;
        double madeAt = 0;            // app clock when it was rendered
        std::uint64_t lastDrawn = 0;  // the frame that last drew it
        bool kept = false;            // drawn a second or more after it was made
    };
    void dropText(std::map<TextKey, TextEntry, TextKeyLess>::iterator it);
    // Ends a frame's text bookkeeping: young texts the frame did not draw go, and the cache is
    // brought within its byte budget.
    void trimTextCache();
    SDL_Texture* textTexture(const Text& text, int pixelSize);
    struct ImageEntry {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        std::uint64_t lastDrawn = 0;  // the frame that last drew it; 0 before its first draw
        bool opaque = false;
        bool atlas = false;  // drawn as an atlas's frames
    };
    ImageEntry* imageEntry(const std::string& file);
    std::string imagePath(const std::string& file) const;
    void upload(const std::string& file, const std::string& path, ImageDecoder::Decoded decoded);
    void destroyImage(std::unordered_map<std::string, ImageEntry>::iterator it);
    void keepWithinBudget(const Group& root);
    void drawNodes(Group& root);
    // Puts the pictures a frame of `root` draws and that are not uploaded at the decode queue's front.
    void moveFrameAhead(const Group& root);

    SDL_Renderer* sdl_;
    std::shared_ptr<TextEngine> text_;
    double scale_ = 1;
    ImageDecoder decoder_;
    std::unordered_map<std::string, ImageEntry> images_;           // by the file as nodes name it
    std::unordered_map<std::string, std::string> requestedPaths_;  // file -> path being decoded
    size_t imageBytes_ = 0;
    size_t imageBudget_ = kDefaultImageBudget;
    std::uint64_t frame_ = 0;
    std::uint64_t scenesSeen_ = 0;  // the root's children when the unused were last released
    std::set<std::string> missingImages_;
    DrawStats stats_;
    std::set<std::string> drawErrors_;  // problems met while drawing, each reported once
    std::map<TextKey, TextEntry, TextKeyLess> textCache_;
    std::list<TextKey> textLru_;  // most recently used first
    size_t textBytes_ = 0;
    size_t textBudget_ = kTextCacheBytes;
    void surveyNode(const Node& node, const Affine& parent, double alpha, const Color& tint,
                    const SDL_Rect* clip, std::vector<Piece>& out) const;
    void drawRegions(Group& root, const std::vector<SDL_Rect>& regions);
    bool copiedPixelForPixel(const Image& image, const Affine& t) const;
    // The picture of one baked group: the subtree drawn in the group's coordinates at `density`
    // pixels per unit over `box`, colours straight (not premultiplied), so that it blends as its
    // pieces did.
    struct Bake {
        std::weak_ptr<const Node> group;
        SDL_Texture* texture = nullptr;
        // With SDL's software renderer the picture's own pixels, sampled by drawTurned; its
        // texture is made from them only when it is drawn upright or into a recording.
        std::vector<Uint32> pixels;
        int width = 0, height = 0;
        bool opaque = false;  // no pixel lets anything below show through
        // The texture is the picture as drawn into, colours multiplied by their alpha, and is
        // placed with a blend that takes them so (renderers that have one): no read-back.
        bool premultiplied = false;
        // How far from the group's origin its farthest pixel that shows lies, in the group's
        // units: however the group turns, nothing it draws lands farther (the wheel's drum is a
        // disc in a square picture). Negative when not known.
        double reach = -1;
        std::uint64_t look = 0;
        double density = 0;
        double lastDensity = 0;  // the group's density on screen the last time it was drawn
        Point lastOrigin;        // and where its origin landed
        Rect box;
        size_t bytes = 0;
        bool failed = false;  // the renderer could not draw it: the pieces are drawn instead
        bool whole = false;   // every picture it draws had come when it was drawn in
    };
    bool drawBaked(const Group& group, const Affine& t, const SDL_Color& color);
    bool drawTurned(const Bake& b, const Affine& t, const SDL_Color& color);
    SDL_Texture* bakedTexture(Bake& b);
    bool bake(const Group& group, Bake& into, double density, const Rect& box);
    void dropBake(std::unordered_map<const Group*, Bake>::iterator it);
    void dropGoneBakes();
    // A fingerprint of everything under a baked group as drawn in its own coordinates.
    std::uint64_t bakedLook(const Group& group) const;
    bool baking() const { return bakingWanted_ && bakeable_; }
    // Where SDL copies an upright quad from (texels) and to (pixels) on the software renderer,
    // worked out as SDL works them out.
    struct FitKey {
        SDL_Texture* source = nullptr;
        SDL_Rect from{};
        int w = 0, h = 0;
        bool operator<(const FitKey& o) const {
            const auto a = reinterpret_cast<std::uintptr_t>(source),
                       b = reinterpret_cast<std::uintptr_t>(o.source);
            return std::tie(a, from.x, from.y, from.w, from.h, w, h) <
                   std::tie(b, o.from.x, o.from.y, o.from.w, o.from.h, o.w, o.h);
        }
    };
    struct Fit {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        std::uint64_t wanted = 0;  // the last frame that drew the picture at this size
        bool failed = false;
    };
    bool fitting() const { return fittingWanted_ && softwareRenderer_ && bakeable_; }
    // The copy an upright quad from `source` (listed as pushQuad lists it) would be stretched
    // by, when a fitted copy can stand in for it: scaled, not mirrored, in one colour, from a
    // texture of four bytes a pixel, wholly inside `within` (the clipping groups' box) if given.
    std::optional<FitKey> fitKey(SDL_Texture* source, const SDL_Vertex& topLeft,
                                 const SDL_Vertex& bottomRight, const SDL_Rect* within,
                                 bool viewportMatters) const;
    // Whether the upright quad `r` of `texture` under `t` is drawn from a fitted copy now, cut
    // by the clipping groups' box `clip` if any (the survey's question).
    bool quadFitted(SDL_Texture* texture, const Affine& t, const Rect& r, float u0, float v0, float u1,
                    float v1, const SDL_Rect* clip) const;
    SDL_Rect surveyScreen_{};  // the drawing's edge, for the survey
    // Whether the piece drawn as `key` is copied from a fitted texture now.
    bool fitted(const std::optional<FitKey>& key) const;
    // Draws the quad in vertices_ from its fitted copy, made now if the frame before drew it at
    // this size too; false when it must be stretched by SDL.
    bool drawFitted(SDL_Texture* source);
    bool makeFit(SDL_Texture* source, const FitKey& key, Fit& into);
    // Nothing changed since the last frame: the pictures it stretched hold their sizes, and are
    // fitted now, ahead of the frame that next draws part of them.
    void fitHeldPictures();
    void dropFits(SDL_Texture* source);
    // Ends a frame's fitted copies: those it did not draw go.
    void trimFits();
    std::map<FitKey, Fit> fits_;
    size_t fittedBytes_ = 0;
    std::uint64_t fitFrame_ = 0;  // frames drawn with fitting on
    bool fittingWanted_ = true;
    std::unordered_map<const Group*, Bake> bakes_;
    size_t bakedBytes_ = 0;
    std::uint64_t bakesMade_ = 0;
    bool bakeable_ = false;  // the renderer draws into textures
    // The blend for pictures whose colours are multiplied by their alpha, where the renderer has
    // it (not SDL's software renderer).
    SDL_BlendMode premultipliedBlend_ = SDL_BLENDMODE_INVALID;
    bool bakingWanted_ = true;
    bool softwareRenderer_ = false;
    SDL_Texture* kept_ = nullptr;
    SDL_Texture* turnBuffer_ = nullptr;  // drawTurned's pixels, as large as the frame
    int turnW_ = 0, turnH_ = 0;
    bool pictureAway_ = false;  // the last frame skipped a picture that is still on its way
    int keptW_ = 0, keptH_ = 0;
    bool keptValid_ = false;
    bool lastWhole_ = false;    // the last frame drawChanges drew was whole
    bool noKeptFrame_ = false;  // the renderer cannot draw to a texture
    std::vector<Piece> lastPieces_, nowPieces_;
    ChangeStats changeStats_;
    const SDL_Rect* baseClip_ = nullptr;  // the region a partial frame is drawn in
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> clipStack_;
    // The clipping groups' boxes and the drawing's edge, without a partial frame's region: what
    // lies wholly outside is not drawn at all.
    std::vector<SDL_Rect> cullStack_;
    DrawList* record_ = nullptr;
    const Group* drawing_ = nullptr;  // the tree being drawn
    bool movedAhead_ = false;         // its pictures have been put at the queue's front
};

}  // namespace engine
