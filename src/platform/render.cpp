#include "platform/render.h"

#include "platform/assetArrival.h"
#include "platform/files_sdl.h"
#include "platform/timeline.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {
// Plain rounding: lround is a library call, and this runs four times for every node drawn.
Uint8 channel(double v) {
    return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

SDL_Color vertexColor(const Color& c, const Color& tint, double alpha) {
    return {channel(c.r * tint.r), channel(c.g * tint.g), channel(c.b * tint.b),
            channel(c.a * tint.a * alpha)};
}

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

SDL_Vertex vertex(const Affine& t, double x, double y, SDL_Color c, float u = 0, float v = 0) {
    Point p = t.apply({x, y});
    return {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {u, v}};
}

// The outline of a rounded rectangle as `perCorner` points per corner, clockwise from the top
// left; a radius of 0 repeats the corner point so that two outlines always pair up point by point.
void roundedOutline(const Rect& r, double radius, int perCorner, std::vector<Point>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0, std::min(r.width, r.height) * 0.5);
    const double cx[4] = {r.x + radius, r.x + r.width - radius, r.x + r.width - radius, r.x + radius};
    const double cy[4] = {r.y + radius, r.y + radius, r.y + r.height - radius, r.y + r.height - radius};
    for (int corner = 0; corner < 4; ++corner) {
        double a0 = M_PI + corner * M_PI / 2;  // top-left arc starts pointing left
        for (int i = 0; i < perCorner; ++i) {
            double a = a0 + (perCorner == 1 ? 0.5 : static_cast<double>(i) / (perCorner - 1)) * M_PI / 2;
            out.push_back({cx[corner] + radius * std::cos(a), cy[corner] + radius * std::sin(a)});
        }
    }
}

Rect inset(const Rect& r, double d) {
    return {r.x + d, r.y + d, r.width - 2 * d, r.height - 2 * d};
}

// The pixel rectangle that a transformed local rectangle covers (clip areas are never rotated in
// practice; a rotated one clips to its bounding box).
SDL_Rect pixelBox(const Affine& t, double w, double h) {
    Point p[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    return {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0, static_cast<int>(std::lround(y1)) - iy0};
}

// Whether a local rectangle, `margin` units wider all round, lands wholly outside `area` (in
// pixels, with a pixel to spare for filtering).
bool outside(const Affine& t, const Rect& r, double margin, const SDL_Rect& area) {
    const Rect m{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    Point p[4] = {t.apply({m.x, m.y}), t.apply({m.x + m.width, m.y}), t.apply({m.x, m.y + m.height}),
                  t.apply({m.x + m.width, m.y + m.height})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return x1 < area.x - 1 || y1 < area.y - 1 || x0 > area.x + area.w + 1 || y0 > area.y + area.h + 1;
}
}  // namespace

namespace {
// Enough workers to decode a screen's few pictures side by side, leaving the game thread a core.
int decodeWorkers() {
#if defined(__EMSCRIPTEN__)
    // The page runs without threads: pictures are decoded on the game thread.
    return 0;
#endif
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u));
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, std::shared_ptr<TextEngine> text)
    : sdl_(sdl), text_(std::move(text)), decoder_(decodeWorkers()) {
    vertices_.reserve(4096);
    SDL_RendererInfo info{};
    softwareRenderer_ =
        SDL_GetRendererInfo(sdl_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
    bakeable_ = SDL_RenderTargetSupported(sdl_) == SDL_TRUE;
    if (bakeable_ && !softwareRenderer_) {
        const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_Texture* probe =
                SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1)) {
            if (SDL_SetTextureBlendMode(probe, premultiplied) == 0) premultipliedBlend_ = premultiplied;
            SDL_DestroyTexture(probe);
        }
    }
}

Renderer::~Renderer() {
    decoder_.clear();
    for (auto& [file, entry] : images_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, entry] : textCache_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    for (auto& [group, bake] : bakes_)
        if (bake.texture) SDL_DestroyTexture(bake.texture);
    for (auto& [key, fit] : fits_)
        if (fit.texture) SDL_DestroyTexture(fit.texture);
    if (kept_) SDL_DestroyTexture(kept_);
    if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
}

std::set<std::string> Renderer::missingFiles() const {
    std::set<std::string> all = missingImages_;
    all.insert(text_->missingFiles().begin(), text_->missingFiles().end());
    return all;
}

std::string Renderer::imagePath(const std::string& file) const {
    std::filesystem::path p(file);
    return p.is_absolute() ? file : sys().resourcePath(file).string();
}

bool Renderer::imageDecoded(const std::string& file) const {
    auto it = requestedPaths_.find(file);
    return it == requestedPaths_.end() || decoder_.finished(it->second);
}

void Renderer::requestImage(const std::string& file) {
    if (file.empty() || requestedPaths_.count(file)) return;
    // One still on its way is asked for (so it comes) and decoded when it is drawn.
    if (askForAsset(file) != Arrival::Here) return;
    if (auto it = images_.find(file); it != images_.end()) {
        // Still held from the screen that is going: kept for the one to come like a picture
        // decoded ahead, rather than released with its scene and decoded again.
        it->second.lastDrawn = 0;
        return;
    }
    std::string path = imagePath(file);
    decoder_.request(path);
    requestedPaths_[file] = std::move(path);
    // Decoded surfaces waiting for a frame that does not come (a window kept hidden) are turned
    // into textures, which the budget then looks after.
    if (requestedPaths_.size() > kMostWaitingDecodes) uploadDecoded();
}

void Renderer::upload(const std::string& file, const std::string& path, ImageDecoder::Decoded decoded) {
    SDL_Surface* picture = decoded.surface;
    SDL_Texture* tex = picture ? SDL_CreateTextureFromSurface(sdl_, picture) : nullptr;
    ImageEntry entry;
    if (!tex) {
        missingImages_.insert(path);
        std::fprintf(stderr, "zorvel: cannot load image file %s: %s\n", path.c_str(),
                     picture ? SDL_GetError() : decoded.error.c_str());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        entry.texture = tex;
        entry.bytes = static_cast<size_t>(picture->w) * static_cast<size_t>(picture->h) * 4;
        entry.opaque = decoded.opaque;
        imageBytes_ += entry.bytes;
    }
    if (picture) SDL_FreeSurface(picture);
    images_[file] = entry;
}

void Renderer::uploadDecoded() {
    if (requestedPaths_.empty()) return;
    std::unordered_map<std::string, std::string> byPath;
    for (const auto& [file, path] : requestedPaths_) byPath.emplace(path, file);
    for (auto& [path, decoded] : decoder_.takeFinished()) {
        auto it = byPath.find(path);
        if (it == byPath.end()) {
            if (decoded.surface) SDL_FreeSurface(decoded.surface);
            continue;
        }
        requestedPaths_.erase(it->second);
        upload(it->second, path, decoded);
    }
}

bool Renderer::uploadDecodedFor(double budgetMs) {
    // Without worker threads nothing finishes between frames: the frames decode what is asked for.
    if (requestedPaths_.empty() || !decoder_.threaded()) return false;
    const Uint64 freq = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
    std::vector<std::pair<std::string, std::string>> ready;
    for (const auto& [file, path] : requestedPaths_)
        if (decoder_.finished(path)) ready.emplace_back(file, path);
    for (size_t i = 0; i < ready.size(); ++i) {
        if (i > 0 && (SDL_GetPerformanceCounter() - start) * 1000.0 / freq >= budgetMs) break;
        const auto& [file, path] = ready[i];
        requestedPaths_.erase(file);
        upload(file, path, decoder_.take(path));
    }
    return !requestedPaths_.empty();
}

namespace {
// The picture files of the nodes a frame of `node` draws, in drawing order, each once.
void collectDrawnPictures(const Node& node, std::vector<std::string>& out,
                          std::unordered_set<std::string>& seen) {
    if (!node.visible || node.alpha <= 0) return;
    if (node.kind() == NodeKind::Image) {
        const auto& image = static_cast<const Image&>(node);
        const std::string& file = image.sheet ? image.sheet->file() : image.file;
        if (!file.empty() && seen.insert(file).second) out.push_back(file);
    } else if (node.kind() == NodeKind::Group || node.kind() == NodeKind::ScrollView) {
        for (const auto& child : static_cast<const Group&>(node).children())
            collectDrawnPictures(*child, out, seen);
    }
}
}  // namespace

void Renderer::moveFrameAhead(const Group& root) {
    std::vector<std::string> files;
    std::unordered_set<std::string> seen;
    collectDrawnPictures(root, files, seen);
    std::vector<std::string> paths;
    for (const auto& file : files) {
        if (images_.count(file)) continue;
        auto r = requestedPaths_.find(file);
        if (r == requestedPaths_.end() && askForAsset(file) != Arrival::Here) continue;
        if (r == requestedPaths_.end()) r = requestedPaths_.emplace(file, imagePath(file)).first;
        paths.push_back(r->second);
    }
    decoder_.requestFirst(paths);
}

Renderer::ImageEntry* Renderer::imageEntry(const std::string& file) {
    if (auto it = images_.find(file); it != images_.end()) return &it->second;
    // A picture still on its way draws nothing for now and is not taken for a missing file: it
    // is looked for again at the next frame. The screens that show one wait for it first.
    if (!requestedPaths_.count(file) && askForAsset(file) != Arrival::Here) {
        static ImageEntry notYet;
        notYet = ImageEntry{};
        pictureAway_ = true;
        return &notYet;
    }
    // The first picture of a frame that is not uploaded yet: every picture this frame draws goes
    // ahead of what was asked for earlier, so that the workers decode them side by side while
    // this one is taken.
    if (drawing_ && !movedAhead_) {
        movedAhead_ = true;
        moveFrameAhead(*drawing_);
    }
    std::string path;
    if (auto r = requestedPaths_.find(file); r != requestedPaths_.end()) {
        path = std::move(r->second);
        requestedPaths_.erase(r);
    } else {
        path = imagePath(file);
    }
    upload(file, path, decoder_.take(path));
    return &images_[file];
}

SDL_Texture* Renderer::imageTexture(const std::string& file) {
    return imageEntry(file)->texture;
}

void Renderer::destroyImage(std::unordered_map<std::string, ImageEntry>::iterator it) {
    if (it->second.texture) {
        dropFits(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
    }
    imageBytes_ -= it->second.bytes;
    images_.erase(it);
}

namespace {
// Every picture file a node under `node` names, shown or not: a scene that exists keeps its
// pictures even while it is hidden.
void collectPictures(const Node& node, std::unordered_set<std::string>& out) {
    if (node.kind() == NodeKind::Image) {
        const auto& image = static_cast<const Image&>(node);
        out.insert(image.sheet ? image.sheet->file() : image.file);
    } else if (node.kind() == NodeKind::Group || node.kind() == NodeKind::ScrollView) {
        for (const auto& child : static_cast<const Group&>(node).children()) collectPictures(*child, out);
    }
}

// Which groups hang under the root and under its groups: scenes and overlays sit there (on the
// stage's layers), so one coming or going changes it.
std::uint64_t sceneFingerprint(const Group& root) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uintptr_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    for (const auto& child : root.children()) {
        mix(reinterpret_cast<std::uintptr_t>(child.get()));
        if (child->kind() != NodeKind::Group) continue;
        for (const auto& grandchild : static_cast<const Group&>(*child).children())
            mix(reinterpret_cast<std::uintptr_t>(grandchild.get()));
        mix(1);
    }
    return h;
}
}  // namespace

void Renderer::releaseUnusedImages(const Group& root) {
    std::unordered_set<std::string> used;
    collectPictures(root, used);
    for (auto it = images_.begin(); it != images_.end();) {
        auto next = std::next(it);
        // Pictures decoded ahead and not drawn yet belong to a screen still to come; atlases are
        // left to the budget.
        if (it->second.lastDrawn != 0 && !it->second.atlas && !used.count(it->first)) destroyImage(it);
        it = next;
    }
    scenesSeen_ = sceneFingerprint(root);
}

void Renderer::keepWithinBudget(const Group& root) {
    if (imageBytes_ <= imageBudget_) return;
    std::unordered_set<std::string> used;
    collectPictures(root, used);
    std::vector<std::pair<std::uint64_t, std::string>> candidates;
    for (const auto& [file, entry] : images_)
        if (entry.texture && !used.count(file) && entry.lastDrawn != frame_)
            candidates.emplace_back(entry.lastDrawn, file);
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [when, file] : candidates) {
        if (imageBytes_ <= imageBudget_) break;
        destroyImage(images_.find(file));
    }
}

namespace {
// Half way between two vertices: position, colour and texture point.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto byte = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((static_cast<int>(x) + y + 1) / 2); };
    return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
            {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
             byte(a.color.a, b.color.a)},
            {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// SDL's software rasteriser reads outside the texture, and can crash, on long thin turned
// triangles (the level end's rays on a large screen); halving the longest edge until no edge is
// longer than kLongestEdge pixels draws the same picture out of triangles it handles.
constexpr float kLongestEdge = 512;
void splitLong(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth,
               std::vector<SDL_Vertex>& out) {
    auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        const float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    const float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
    const float longest = std::max({ab, bc, ca});
    if (depth == 0 || longest <= kLongestEdge * kLongestEdge) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (longest == ab) {
        const SDL_Vertex m = midpoint(a, b);
        splitLong(a, m, c, depth - 1, out);
        splitLong(m, b, c, depth - 1, out);
    } else if (longest == bc) {
        const SDL_Vertex m = midpoint(b, c);
        splitLong(a, b, m, depth - 1, out);
        splitLong(a, m, c, depth - 1, out);
    } else {
        const SDL_Vertex m = midpoint(c, a);
        splitLong(a, b, m, depth - 1, out);
        splitLong(m, b, c, depth - 1, out);
    }
}
}  // namespace

void splitLongTriangles(const std::vector<SDL_Vertex>& in, std::vector<SDL_Vertex>& out) {
    out.clear();
    for (size_t t = 0; t + 2 < in.size(); t += 3) splitLong(in[t], in[t + 1], in[t + 2], 8, out);
}

namespace {
// Two triangles naming one upright, unmirrored rectangle in one colour with its texture upright
// too, as pushQuad lists an upright picture: SDL's software renderer copies such a pair as a
// rectangle instead of filling triangles, so it never meets the long-triangle fault, and a split
// would lose the copy (a full-screen background filled as triangles costs some twenty times what
// its copy does). SDL takes the texture's corners for the copy as they stand, so a turned or
// mirrored texture is left to the triangles.
bool uprightRectangle(const std::vector<SDL_Vertex>& v) {
    if (v.size() != 6) return false;
    auto same = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    auto sameColor = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const SDL_Vertex &tl = v[0], &tr = v[1], &br = v[2], &bl = v[5];
    for (const auto& x : v)
        if (!sameColor(x.color, tl.color)) return false;
    return same(v[3], tl) && same(v[4], br) && tl.position.y == tr.position.y &&
           tr.position.x == br.position.x && br.position.y == bl.position.y &&
           bl.position.x == tl.position.x && tl.position.x < tr.position.x && tl.position.y < bl.position.y &&
           tl.tex_coord.y == tr.tex_coord.y && tr.tex_coord.x == br.tex_coord.x &&
           br.tex_coord.y == bl.tex_coord.y && bl.tex_coord.x == tl.tex_coord.x &&
           tl.tex_coord.x < tr.tex_coord.x && tl.tex_coord.y < bl.tex_coord.y;
}
}  // namespace

void Renderer::drawTriangles(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices) {
    if (vertices.empty()) return;
    bool anyLong = false;
    for (size_t t = 0; t + 2 < vertices.size() && !anyLong; t += 3)
        for (size_t k = 0; k < 3; ++k) {
            const auto& p = vertices[t + k].position;
            const auto& q = vertices[t + (k + 1) % 3].position;
            if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) > kLongestEdge * kLongestEdge)
                anyLong = true;
        }
    if (!anyLong || !texture || uprightRectangle(vertices)) {
        geometry(texture, vertices.data(), static_cast<int>(vertices.size()));
        return;
    }
    static thread_local std::vector<SDL_Vertex> split;
    splitLongTriangles(vertices, split);
    geometry(texture, split.data(), static_cast<int>(split.size()));
}

void Renderer::geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    SDL_RenderGeometry(sdl_, texture, vertices, count, nullptr, 0);
    if (!record_) return;
    DrawList::Call call;
    call.texture = texture;
    if (texture)
        SDL_GetTextureBlendMode(texture, &call.blend);
    else
        SDL_GetRenderDrawBlendMode(sdl_, &call.blend);
    call.clipped = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    if (call.clipped) SDL_RenderGetClipRect(sdl_, &call.clip);
    call.first = record_->vertices.size();
    call.count = static_cast<size_t>(count);
    record_->vertices.insert(record_->vertices.end(), vertices, vertices + count);
    record_->calls.push_back(call);
}

void DrawList::replay(SDL_Renderer* sdl) const {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderClear(sdl);
    bool clipped = false;
    SDL_Rect clip{};
    SDL_BlendMode shapes = SDL_BLENDMODE_INVALID;
    for (const Call& c : calls) {
        if (c.clipped != clipped || (c.clipped && !SDL_RectEquals(&c.clip, &clip))) {
            SDL_RenderSetClipRect(sdl, c.clipped ? &c.clip : nullptr);
            clipped = c.clipped, clip = c.clip;
        }
        if (c.texture) {
            SDL_SetTextureBlendMode(c.texture, c.blend);
        } else if (c.blend != shapes) {
            SDL_SetRenderDrawBlendMode(sdl, c.blend);
            shapes = c.blend;
        }
        SDL_RenderGeometry(sdl, c.texture, vertices.data() + c.first, static_cast<int>(c.count), nullptr, 0);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
}

void Renderer::drawFrame(Group& root) {
    ++frame_;
    if (fitting()) ++fitFrame_;
    uploadDecoded();
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderClear(sdl_);
    drawTree(root);
    if (sceneFingerprint(root) != scenesSeen_) releaseUnusedImages(root);
    keepWithinBudget(root);
    trimTextCache();
    dropGoneBakes();
    trimFits();
}

void Renderer::drawTree(Group& root) {
    drawing_ = &root;
    movedAhead_ = false;
    drawNodes(root);
    drawing_ = nullptr;
}

void Renderer::drawNodes(Group& root) {
    clipStack_.clear();
    cullStack_.clear();
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    cullStack_.push_back({0, 0, viewport.w, viewport.h});
    if (baseClip_) {
        clipStack_.push_back(*baseClip_);
        SDL_RenderSetClipRect(sdl_, baseClip_);
    }
    Affine toPixels{scale_, 0, 0, scale_, 0, 0};
    Affine parent = root.parent() ? toPixels * root.parent()->contentTransform() : toPixels;
    double alpha = root.parent() ? root.parent()->contentAlpha() : 1.0;
    visit(root, parent, alpha, Color{});
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::pushQuad(const Affine& t, const Rect& r, float u0, float v0, float u1, float v1, SDL_Color c) {
    SDL_Vertex tl = vertex(t, r.x, r.y, c, u0, v0);
    SDL_Vertex tr = vertex(t, r.x + r.width, r.y, c, u1, v0);
    SDL_Vertex bl = vertex(t, r.x, r.y + r.height, c, u0, v1);
    SDL_Vertex br = vertex(t, r.x + r.width, r.y + r.height, c, u1, v1);
    // Pictures that stand upright are snapped to whole pixels: pieces laid edge to edge (a bar's
    // caps and middle, a frame's nine parts) computed through slightly different sums would
    // otherwise leave a pixel column between them that neither covers.
    if (t.b == 0 && t.c == 0) {
        for (SDL_Vertex* v : {&tl, &tr, &bl, &br}) {
            v->position.x = std::round(v->position.x);
            v->position.y = std::round(v->position.y);
        }
        // A mirrored picture keeps its corners' texture points but is listed from its on-screen
        // top-left corner, so its triangles wind like an unmirrored twin's and every renderer
        // fills the two alike.
        if (t.a < 0) {
            std::swap(tl, tr);
            std::swap(bl, br);
        }
        if (t.d < 0) {
            std::swap(tl, bl);
            std::swap(tr, br);
        }
    }
    if (t.b == 0 && t.c == 0) {
        vertices_.insert(vertices_.end(), {tl, tr, br, tl, br, bl});
        return;
    }
    // A turned picture is cut to the output before SDL sees it: SDL 2.26's software renderer
    // reads outside the texture for turned triangles that reach far past the surface's edge.
    // The viewport is the drawing's extent, in a window's letterbox as in the frame it keeps.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    const int outW = viewport.w, outH = viewport.h;
    std::vector<SDL_Vertex> poly{tl, tr, br, bl}, next;
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float k) {
        SDL_Vertex v = a;
        v.position.x = a.position.x + (b.position.x - a.position.x) * k;
        v.position.y = a.position.y + (b.position.y - a.position.y) * k;
        v.tex_coord.x = a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * k;
        v.tex_coord.y = a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * k;
        return v;
    };
    // Each edge of the output keeps the side where value(v) >= 0.
    auto cut = [&](auto value) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            const float va = value(a), vb = value(b);
            if (va >= 0) next.push_back(a);
            if ((va >= 0) != (vb >= 0)) next.push_back(lerp(a, b, va / (va - vb)));
        }
        poly.swap(next);
    };
    const auto w = static_cast<float>(outW), h = static_cast<float>(outH);
    cut([](const SDL_Vertex& v) { return v.position.x; });
    cut([w](const SDL_Vertex& v) { return w - v.position.x; });
    cut([](const SDL_Vertex& v) { return v.position.y; });
    cut([h](const SDL_Vertex& v) { return h - v.position.y; });
    for (size_t i = 2; i < poly.size(); ++i)
        vertices_.insert(vertices_.end(), {poly[0], poly[i - 1], poly[i]});
}

void Renderer::visit(const Node& node, const Affine& parent, double alpha, const Color& tint) {
    if (!node.visible || node.alpha <= 0) return;
    alpha *= node.alpha;
    Affine t = parent * node.localTransform();
    Color nodeTint = multiply(tint, node.tint);
    switch (node.kind()) {
        case NodeKind::Group:
        case NodeKind::ScrollView: {
            const auto& g = static_cast<const Group&>(node);
            if (g.baked && !g.clipChildren && baking() &&
                drawBaked(g, t, vertexColor(Color{}, nodeTint, alpha)))
                break;
            bool clipped = g.clipChildren;
            if (clipped) {
                SDL_Rect box = pixelBox(t, g.clipWidth, g.clipHeight);
                if (!clipStack_.empty()) {
                    SDL_Rect both;
                    if (!SDL_IntersectRect(&box, &clipStack_.back(), &both)) return;
                    box = both;
                }
                if (box.w <= 0 || box.h <= 0) return;
                clipStack_.push_back(box);
                SDL_RenderSetClipRect(sdl_, &box);
                SDL_Rect cull = pixelBox(t, g.clipWidth, g.clipHeight);
                if (!cullStack_.empty()) SDL_IntersectRect(&cull, &cullStack_.back(), &cull);
                cullStack_.push_back(cull);
            }
            for (const auto& child : g.children()) visit(*child, t, alpha, nodeTint);
            if (clipped) {
                clipStack_.pop_back();
                if (!cullStack_.empty()) cullStack_.pop_back();
                SDL_RenderSetClipRect(sdl_, clipStack_.empty() ? nullptr : &clipStack_.back());
            }
            break;
        }
        case NodeKind::Image:
            // What a clipping group or the screen's edge hides wholly is not drawn: a long scrolled
            // list makes no texture for its rows out of sight. (A partial frame's region does not
            // cull: its texts must stay drawn to be kept.)
            if (!cullStack_.empty() && outside(t, node.localBounds(), 0, cullStack_.back())) break;
            drawImage(static_cast<const Image&>(node), t, vertexColor(Color{}, nodeTint, alpha));
            break;
        case NodeKind::Rect:
            drawRect(static_cast<const RectShape&>(node), t, alpha, nodeTint);
            break;
        case NodeKind::Text: {
            const auto& text = static_cast<const Text&>(node);
            const Rect box = text.localBounds();
            // Sized only by its texture when it has no box yet: drawn, wherever it lands.
            if (box.width > 0 && box.height > 0 && !cullStack_.empty() &&
                outside(t, box, text.embossed ? 1 : 0, cullStack_.back()))
                break;
            drawText(text, t, alpha, nodeTint);
            break;
        }
        case NodeKind::Line: {
            const auto& l = static_cast<const Line&>(node);
            drawLine(l, t, vertexColor(l.color, nodeTint, alpha));
            break;
        }
    }
}

namespace {
// The texture points of an atlas picture's frame (one that is in the atlas).
void sheetCoords(const Image& image, SDL_Texture* tex, float& u0, float& v0, float& u1, float& v1) {
    const auto& sheet = image.sheet->description().sheet;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    double sw = sheet.sheetContentWidth > 0 ? sheet.sheetContentWidth : tw;
    double sh = sheet.sheetContentHeight > 0 ? sheet.sheetContentHeight : th;
    const auto& f = sheet.frames[image.frame - 1];
    u0 = static_cast<float>(f.x / sw), v0 = static_cast<float>(f.y / sh);
    u1 = static_cast<float>((f.x + f.width) / sw), v1 = static_cast<float>((f.y + f.height) / sh);
}
}  // namespace

void Renderer::drawImage(const Image& image, const Affine& t, SDL_Color color) {
    const std::string& file = image.sheet ? image.sheet->file() : image.file;
    if (file.empty()) return;
    ImageEntry* entry = imageEntry(file);
    SDL_Texture* tex = entry->texture;
    if (!tex) return;
    entry->lastDrawn = frame_ ? frame_ : 1;
    entry->atlas = entry->atlas || image.sheet;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (image.sheet) {
        const auto& sheet = image.sheet->description().sheet;
        if (image.frame < 1 || image.frame > static_cast<int>(sheet.frames.size())) {
            // Said once for each frame and atlas: the same picture is drawn every frame.
            if (drawErrors_.insert("frame " + std::to_string(image.frame) + " is not in atlas " + file)
                    .second)
                std::fprintf(stderr, "zorvel: frame %d is not in atlas %s\n", image.frame, file.c_str());
            return;
        }
        sheetCoords(image, tex, u0, v0, u1, v1);
    }
    vertices_.clear();
    pushQuad(t, image.localBounds(), u0, v0, u1, v1, color);
    // An opaque picture drawn at full strength covers what is below it: no blending needed. The
    // texture's mode is set on every draw, as the same picture may also be drawn fading.
    const bool unblended = !image.sheet && color.a == 255 && entry->opaque;
    SDL_SetTextureBlendMode(tex, unblended ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++(unblended ? stats_.unblendedImages : stats_.blendedImages);
    if (!drawFitted(tex)) drawTriangles(tex, vertices_);
}

void Renderer::drawRect(const RectShape& rect, const Affine& t, double alpha, const Color& tint) {
    Rect r = rect.localBounds();
    double pixelsPerUnit = std::sqrt(std::abs(t.determinant()));
    double radius = std::clamp(rect.cornerRadius, 0.0, std::min(r.width, r.height) * 0.5);
    double half = rect.strokeWidth > 0 ? rect.strokeWidth * 0.5 : 0;
    // Enough points per corner that the arc looks round at its size on screen.
    int perCorner = std::clamp(static_cast<int>((radius + half) * pixelsPerUnit / 1.5), 2, 32);
    if (radius <= 0) perCorner = 1;
    static thread_local std::vector<Point> outer, inner;
    if (rect.hasFill) {
        SDL_Color c = vertexColor(rect.fill, tint, alpha);
        vertices_.clear();
        if (radius <= 0) {
            pushQuad(t, r, 0, 0, 0, 0, c);
        } else {
            roundedOutline(r, radius, perCorner, outer);
            SDL_Vertex centre = vertex(t, r.x + r.width / 2, r.y + r.height / 2, c);
            for (size_t i = 0; i < outer.size(); ++i) {
                const Point& a = outer[i];
                const Point& b = outer[(i + 1) % outer.size()];
                vertices_.push_back(centre);
                vertices_.push_back(vertex(t, a.x, a.y, c));
                vertices_.push_back(vertex(t, b.x, b.y, c));
            }
        }
        drawTriangles(nullptr, vertices_);
    }
    if (half > 0) {
        // The outline straddles the edge: half outside, half inside.
        SDL_Color c = vertexColor(rect.stroke, tint, alpha);
        roundedOutline(inset(r, -half), radius > 0 ? radius + half : 0, perCorner, outer);
        Rect in = inset(r, half);
        if (in.width <= 0 || in.height <= 0) in = {r.x + r.width / 2, r.y + r.height / 2, 0, 0};
        roundedOutline(in, std::max(0.0, radius - half), perCorner, inner);
        vertices_.clear();
        for (size_t i = 0; i < outer.size(); ++i) {
            size_t j = (i + 1) % outer.size();
            SDL_Vertex o0 = vertex(t, outer[i].x, outer[i].y, c), o1 = vertex(t, outer[j].x, outer[j].y, c);
            SDL_Vertex i0 = vertex(t, inner[i].x, inner[i].y, c), i1 = vertex(t, inner[j].x, inner[j].y, c);
            vertices_.insert(vertices_.end(), {o0, o1, i1, o0, i1, i0});
        }
        drawTriangles(nullptr, vertices_);
    }
}

SDL_Texture* Renderer::textTexture(const Text& text, int pixelSize) {
    int basePx = fontPixelSize(text.fontSize(), scale_);
    int wrapPx =
        text.wrapWidth() > 0 ? std::max(1, static_cast<int>(std::lround(text.wrapWidth() * scale_))) : 0;
    TextKeyView view{text.text(), text.font(), pixelSize, wrapPx, basePx, text.align()};
    if (auto it = textCache_.find(view); it != textCache_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second.lru);
        TextEntry& e = it->second;
        e.lastDrawn = frame_;
        if (!e.kept && timeline().now() - e.madeAt >= kTextKeptAfterMs) e.kept = true;
        return e.texture;
    }
    SDL_Texture* tex = nullptr;
    size_t bytes = 0;
    if (TTF_Font* base = text_->font(text.font(), basePx)) {
        // Lines break as they were measured; only the glyphs get sharper.
        TextLayout layout = text_->layout(text.text(), base, wrapPx);
        TTF_Font* font = base;
        if (pixelSize != basePx) {
            font = text_->font(text.font(), pixelSize);
            layout = text_->relayout(layout, font, static_cast<double>(pixelSize) / basePx);
        }
        if (SDL_Surface* s = text_->render(layout, font, text.align())) {
            tex = SDL_CreateTextureFromSurface(sdl_, s);
            bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
            SDL_FreeSurface(s);
            if (tex) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            } else {
                bytes = 0;
            }
        }
    }
    TextKey key{text.text(), text.font(), pixelSize, wrapPx, basePx, text.align()};
    textLru_.push_front(key);
    textCache_[key] = {tex, textLru_.begin(), bytes, timeline().now(), frame_, false};
    textBytes_ += bytes;
    return tex;
}

void Renderer::dropText(std::map<TextKey, TextEntry, TextKeyLess>::iterator it) {
    if (it->second.texture) {
        dropFits(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
    }
    textBytes_ -= it->second.bytes;
    textLru_.erase(it->second.lru);
    textCache_.erase(it);
}

void Renderer::trimTextCache() {
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        auto next = std::next(it);
        if (!it->second.kept && it->second.lastDrawn != frame_) dropText(it);
        it = next;
    }
    // The least recently drawn first; what this frame drew stays whatever it weighs.
    while (textBytes_ > textBudget_ && !textLru_.empty()) {
        auto last = textCache_.find(textLru_.back());
        if (last->second.lastDrawn == frame_) break;
        dropText(last);
    }
}

void Renderer::drawText(const Text& text, const Affine& t, double alpha, const Color& tint) {
    if (text.text().empty()) return;
    // Glyphs are drawn at the pixel size they appear at; sizes step in half octaves upwards so
    // that a scale tween reuses a few textures instead of making one per frame.
    double ratio = std::sqrt(std::abs(t.determinant())) / scale_;
    int pixelSize = fontPixelSize(text.fontSize(), scale_);
    if (ratio > 1.001)
        pixelSize = fontPixelSize(text.fontSize(), scale_ * std::exp2(std::ceil(std::log2(ratio) * 2) / 2));
    SDL_Texture* tex = textTexture(text, pixelSize);
    if (!tex) return;
    Rect box = text.localBounds();
    if (box.width <= 0 || box.height <= 0) {
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        double w = tw * fontPixelSize(text.fontSize(), scale_) / static_cast<double>(pixelSize) / scale_;
        double h = th * fontPixelSize(text.fontSize(), scale_) / static_cast<double>(pixelSize) / scale_;
        box = {-text.anchorX * w, -text.anchorY * h, w, h};
    }
    auto quad = [&](double dx, double dy, const Color& c) {
        vertices_.clear();
        pushQuad(t, {box.x + dx, box.y + dy, box.width, box.height}, 0, 0, 1, 1, vertexColor(c, tint, alpha));
        if (!drawFitted(tex)) drawTriangles(tex, vertices_);
    };
    if (text.embossed) {
        // One content unit up-left in the shadow colour, down-right in the highlight colour.
        quad(-1, -1, text.shadow);
        quad(1, 1, text.highlight);
    }
    quad(0, 0, text.color);
}

void Renderer::drawLine(const Line& line, const Affine& t, SDL_Color color) {
    if (line.points.size() < 2 || line.strokeWidth <= 0) return;
    vertices_.clear();
    double half = line.strokeWidth * 0.5;
    for (size_t i = 0; i + 1 < line.points.size(); ++i) {
        Point a = line.points[i], b = line.points[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0) continue;
        // Extending each segment by half the width closes the gaps at the joints.
        double ux = dx / len * half, uy = dy / len * half;
        double nx = -uy, ny = ux;
        a = {a.x - ux, a.y - uy}, b = {b.x + ux, b.y + uy};
        SDL_Vertex p0 = vertex(t, a.x + nx, a.y + ny, color), p1 = vertex(t, b.x + nx, b.y + ny, color);
        SDL_Vertex p2 = vertex(t, b.x - nx, b.y - ny, color), p3 = vertex(t, a.x - nx, a.y - ny, color);
        vertices_.insert(vertices_.end(), {p0, p1, p2, p0, p2, p3});
    }
    drawTriangles(nullptr, vertices_);
}

// ---- Fitted copies of scaled pictures (the software renderer) ----

std::optional<Renderer::FitKey> Renderer::fitKey(SDL_Texture* source, const SDL_Vertex& topLeft,
                                                 const SDL_Vertex& bottomRight, const SDL_Rect* within,
                                                 bool viewportMatters) const {
    if (!source || !fitting()) return std::nullopt;
    Uint32 format = 0;
    int texw = 0, texh = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(source, &format, nullptr, &texw, &texh) != 0 ||
        SDL_GetTextureScaleMode(source, &mode) != 0)
        return std::nullopt;
    // SDL stretches other formats, and nearest sampling, by other roads than the one a fitted
    // copy is made by.
    if (mode != SDL_ScaleModeLinear || SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4 ||
        format == SDL_PIXELFORMAT_ARGB2101010)
        return std::nullopt;
    // As SDL turns an upright pair of triangles into a copy: texels from the texture points of
    // its corners (in floats, cut to whole texels), pixels from the corners.
    FitKey key;
    key.source = source;
    key.from.x = static_cast<int>(topLeft.tex_coord.x * static_cast<float>(texw));
    key.from.y = static_cast<int>(topLeft.tex_coord.y * static_cast<float>(texh));
    key.from.w =
        static_cast<int>(bottomRight.tex_coord.x * static_cast<float>(texw) - static_cast<float>(key.from.x));
    key.from.h =
        static_cast<int>(bottomRight.tex_coord.y * static_cast<float>(texh) - static_cast<float>(key.from.y));
    SDL_Rect textureRect{0, 0, texw, texh};
    if (!SDL_IntersectRect(&key.from, &textureRect, &key.from)) return std::nullopt;
    const SDL_Rect to{static_cast<int>(topLeft.position.x), static_cast<int>(topLeft.position.y),
                      static_cast<int>(bottomRight.position.x - topLeft.position.x),
                      static_cast<int>(bottomRight.position.y - topLeft.position.y)};
    key.w = to.w, key.h = to.h;
    if (key.w <= 0 || key.h <= 0 || key.w > kLargestBake || key.h > kLargestBake) return std::nullopt;
    if (key.from.w == key.w && key.from.h == key.h) return std::nullopt;  // copied pixel for pixel already
    SDL_Rect both;
    if (within && (!SDL_IntersectRect(&to, within, &both) || !SDL_RectEquals(&both, &to)))
        return std::nullopt;
    // SDL cuts a stretch at the viewport, and stretches one reaching past the target's edge into
    // a scratch picture first (as a fitted copy is made): where the viewport leaves part of the
    // target uncovered, a picture reaching past it is left to SDL.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    if (viewportMatters && (viewport.x != 0 || viewport.y != 0 || viewport.w != outW || viewport.h != outH)) {
        const SDL_Rect inside{0, 0, viewport.w, viewport.h};
        if (!SDL_IntersectRect(&to, &inside, &both) || !SDL_RectEquals(&both, &to)) return std::nullopt;
    }
    return key;
}

bool Renderer::fitted(const std::optional<FitKey>& key) const {
    if (!key) return false;
    auto it = fits_.find(*key);
    return it != fits_.end() && it->second.texture;
}

bool Renderer::quadFitted(SDL_Texture* texture, const Affine& t, const Rect& r, float u0, float v0, float u1,
                          float v1, const SDL_Rect* clip) const {
    // As pushQuad lists it: corners snapped to whole pixels, unmirrored.
    if (!fitting() || t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0 || !(u0 < u1) || !(v0 < v1)) return false;
    SDL_Vertex tl = vertex(t, r.x, r.y, SDL_Color{}, u0, v0);
    SDL_Vertex br = vertex(t, r.x + r.width, r.y + r.height, SDL_Color{}, u1, v1);
    for (SDL_Vertex* v : {&tl, &br}) v->position = {std::round(v->position.x), std::round(v->position.y)};
    if (!(tl.position.x < br.position.x) || !(tl.position.y < br.position.y)) return false;
    SDL_Rect within{};
    if (clip && !SDL_IntersectRect(clip, &surveyScreen_, &within)) return false;
    // Drawn into the kept frame, whose viewport is the whole of it.
    return fitted(fitKey(texture, tl, br, clip ? &within : nullptr, !kept_));
}

size_t Renderer::fittedPictures() const {
    size_t n = 0;
    for (const auto& [key, fit] : fits_) n += fit.texture != nullptr;
    return n;
}

bool Renderer::drawFitted(SDL_Texture* source) {
    if (!fitting() || !uprightRectangle(vertices_)) return false;
    const auto key = fitKey(source, vertices_[0], vertices_[2],
                            cullStack_.size() > 1 ? &cullStack_.back() : nullptr, true);
    if (!key) return false;
    Fit& fit = fits_[*key];
    if (!fit.texture) {
        // Only a size held for two frames running: a picture growing or shrinking is stretched
        // by SDL as it goes.
        const bool held = fit.wanted != 0 && fit.wanted + 1 == fitFrame_;
        fit.wanted = fitFrame_;
        if (!held || fit.failed) return false;
        const size_t bytes = static_cast<size_t>(key->w) * static_cast<size_t>(key->h) * 4;
        if (fittedBytes_ + bytes > kFittedBytes) return false;
        if (!makeFit(source, *key, fit)) {
            fit.failed = true;
            return false;
        }
    }
    fit.wanted = fitFrame_;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_SetTextureBlendMode(fit.texture, blend);
    const SDL_FPoint corner = vertices_[0].position;
    for (SDL_Vertex& v : vertices_)
        v.tex_coord = {v.position.x == corner.x ? 0.0f : 1.0f, v.position.y == corner.y ? 0.0f : 1.0f};
    geometry(fit.texture, vertices_.data(), static_cast<int>(vertices_.size()));
    return true;
}

bool Renderer::makeFit(SDL_Texture* source, const FitKey& key, Fit& into) {
    Uint32 format = 0;
    SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
    SDL_Texture* target = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
    if (!target) return false;
    // The frame being drawn (its target and clip) and the picture's own modes are put back.
    SDL_Texture* frameTarget = SDL_GetRenderTarget(sdl_);
    const bool frameClipped = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    SDL_Rect frameClip{};
    SDL_RenderGetClipRect(sdl_, &frameClip);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    bool ok = SDL_SetRenderTarget(sdl_, target) == 0;
    if (ok) {
        // The stretch SDL makes for every scaled copy, before it blends or tints the result.
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        const SDL_Rect to{0, 0, key.w, key.h};
        ok = SDL_RenderCopy(sdl_, source, &key.from, &to) == 0 && SDL_RenderFlush(sdl_) == 0;
        SDL_SetTextureBlendMode(source, blend);
        SDL_SetTextureColorMod(source, r, g, b);
        SDL_SetTextureAlphaMod(source, a);
    }
    SDL_SetRenderTarget(sdl_, frameTarget);
    SDL_RenderSetClipRect(sdl_, frameClipped ? &frameClip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    into.texture = target;
    into.bytes = static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4;
    fittedBytes_ += into.bytes;
    return true;
}

void Renderer::fitHeldPictures() {
    if (!fitting()) return;
    for (auto& [key, fit] : fits_) {
        if (fit.texture || fit.failed || fit.wanted != fitFrame_) continue;
        const size_t bytes = static_cast<size_t>(key.w) * static_cast<size_t>(key.h) * 4;
        if (fittedBytes_ + bytes > kFittedBytes) return;
        fit.failed = !makeFit(key.source, key, fit);
    }
}

void Renderer::dropFits(SDL_Texture* source) {
    if (fits_.empty()) return;
    auto it = fits_.lower_bound(FitKey{source, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, INT_MIN, INT_MIN});
    while (it != fits_.end() && it->first.source == source) {
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        fittedBytes_ -= it->second.bytes;
        it = fits_.erase(it);
    }
}

void Renderer::trimFits() {
    if (!fitting()) return;
    for (auto it = fits_.begin(); it != fits_.end();) {
        if (it->second.wanted == fitFrame_) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        fittedBytes_ -= it->second.bytes;
        it = fits_.erase(it);
    }
}

// ---- Drawing only what changed ----

namespace {
// FNV-1a over whole words: each step is one-to-one in the running value.
struct Mix {
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint64_t w) { h = (h ^ w) * 1099511628211ull; }
    void real(double v) {
        std::uint64_t w = 0;
        std::memcpy(&w, &v, sizeof v);
        word(w);
    }
    void str(const std::string& s) {
        word(s.size());
        word(std::hash<std::string_view>{}(s));
    }
    void color(SDL_Color c) {
        word(static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
             static_cast<std::uint64_t>(c.b) << 16 | static_cast<std::uint64_t>(c.a) << 24);
    }
    void rect(const SDL_Rect& r) {
        word(static_cast<std::uint32_t>(r.x) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.y))
                                                   << 32);
        word(static_cast<std::uint32_t>(r.w) | static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.h))
                                                   << 32);
    }
};

// Where an upright quad lands, snapped to whole pixels exactly as pushQuad snaps it.
void snappedQuad(const Affine& t, const Rect& r, Mix& m) {
    for (Point p : {Point{r.x, r.y}, Point{r.x + r.width, r.y + r.height}}) {
        Point q = t.apply(p);
        m.real(std::round(static_cast<float>(q.x)));
        m.real(std::round(static_cast<float>(q.y)));
    }
}

// The exact geometry of anything drawn turned or curved: its vertices move with every change.
void exactGeometry(const Affine& t, const Rect& r, Mix& m) {
    for (double v : {t.a, t.b, t.c, t.d, t.tx, t.ty, r.x, r.y, r.width, r.height}) m.real(v);
}

// The whole pixels a local rectangle may touch, a pixel wider all round for filtering.
SDL_Rect touchedBox(const Affine& t, const Rect& r) {
    Point p[4] = {t.apply({r.x, r.y}), t.apply({r.x + r.width, r.y}), t.apply({r.x, r.y + r.height}),
                  t.apply({r.x + r.width, r.y + r.height})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    constexpr double kFar = 1 << 20;  // pieces far off screen stay within int range
    x0 = std::clamp(x0, -kFar, kFar), x1 = std::clamp(x1, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar), y1 = std::clamp(y1, -kFar, kFar);
    const int ix0 = static_cast<int>(std::floor(x0)) - 1, iy0 = static_cast<int>(std::floor(y0)) - 1;
    return {ix0, iy0, static_cast<int>(std::ceil(x1)) + 1 - ix0, static_cast<int>(std::ceil(y1)) + 1 - iy0};
}

Rect grown(const Rect& r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// A few rectangles covering every box: boxes are merged while that adds less area than it saves
// passes, and always down to `most`.
std::vector<SDL_Rect> coverBoxes(std::vector<SDL_Rect> boxes, size_t most) {
    if (boxes.size() > 64) {
        SDL_Rect all = boxes[0];
        for (const auto& b : boxes) all = unite(all, b);
        return {all};
    }
    for (;;) {
        if (boxes.size() < 2) return boxes;
        long long best = 0;
        size_t bi = 0, bj = 0;
        bool found = false;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const long long growth = area(unite(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (!found || growth < best) best = growth, bi = i, bj = j, found = true;
            }
        // Overlapping or touching boxes are always merged; apart, only while there are too many.
        if (best > 0 && boxes.size() <= most) return boxes;
        boxes[bi] = unite(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}
}  // namespace

bool Renderer::copiedPixelForPixel(const Image& image, const Affine& t) const {
    const std::string& file = image.sheet ? image.sheet->file() : image.file;
    auto it = images_.find(file);
    if (it == images_.end() || !it->second.texture) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(it->second.texture, nullptr, nullptr, &tw, &th);
    double srcW = tw, srcH = th;
    if (image.sheet) {
        const auto& sheet = image.sheet->description().sheet;
        if (image.frame < 1 || image.frame > static_cast<int>(sheet.frames.size())) return false;
        const double sw = sheet.sheetContentWidth > 0 ? sheet.sheetContentWidth : tw;
        const double sh = sheet.sheetContentHeight > 0 ? sheet.sheetContentHeight : th;
        const auto& f = sheet.frames[image.frame - 1];
        srcW = f.width * tw / sw, srcH = f.height * th / sh;
    }
    const Rect r = image.localBounds();
    const Point a = t.apply({r.x, r.y}), b = t.apply({r.x + r.width, r.y + r.height});
    const double dstW = std::abs(std::round(static_cast<float>(b.x)) - std::round(static_cast<float>(a.x)));
    const double dstH = std::abs(std::round(static_cast<float>(b.y)) - std::round(static_cast<float>(a.y)));
    return std::abs(srcW - dstW) < 1e-6 && std::abs(srcH - dstH) < 1e-6;
}

void Renderer::survey(const Group& root, std::vector<Piece>& out) const {
    out.clear();
    Affine toPixels{scale_, 0, 0, scale_, 0, 0};
    Affine parent = root.parent() ? toPixels * root.parent()->contentTransform() : toPixels;
    double alpha = root.parent() ? root.parent()->contentAlpha() : 1.0;
    surveyNode(root, parent, alpha, Color{}, nullptr, out);
}

void Renderer::surveyNode(const Node& node, const Affine& parent, double alpha, const Color& tint,
                          const SDL_Rect* clip, std::vector<Piece>& out) const {
    if (!node.visible || node.alpha <= 0) return;
    alpha *= node.alpha;
    const Affine t = parent * node.localTransform();
    const Color nodeTint = multiply(tint, node.tint);
    const bool upright = t.b == 0 && t.c == 0;
    Mix m;
    m.word(static_cast<std::uint64_t>(node.kind()));
    if (clip) m.rect(*clip);
    Rect touched = node.localBounds();
    bool resampled = false;
    SDL_Rect within{};
    bool reaches = false;  // `within` bounds what it draws
    switch (node.kind()) {
        case NodeKind::Group:
        case NodeKind::ScrollView: {
            const auto& g = static_cast<const Group&>(node);
            if (g.baked && !g.clipChildren && baking()) {
                // One picture placed with the group's transform: it changes with what is inside
                // and with where it goes.
                const std::uint64_t look = bakedLook(g);
                m.word(look);
                m.color(vertexColor(Color{}, nodeTint, alpha));
                touched = g.contentBounds();
                exactGeometry(t, touched, m);
                resampled = upright;
                // Its picture, as drawn, shows nothing farther from its origin than its reach.
                if (auto it = bakes_.find(&g); it != bakes_.end() && it->second.look == look &&
                                               it->second.reach >= 0 && !it->second.failed &&
                                               it->second.group.lock().get() == &g) {
                    const Point o = t.apply({0, 0});
                    const double r = it->second.reach * std::sqrt(std::abs(t.determinant())) + 2;
                    const double x0 = std::floor(o.x - r), y0 = std::floor(o.y - r);
                    within = {static_cast<int>(std::max(-1e9, x0)), static_cast<int>(std::max(-1e9, y0)),
                              static_cast<int>(std::min(2e9, std::ceil(o.x + r) - x0)),
                              static_cast<int>(std::min(2e9, std::ceil(o.y + r) - y0))};
                    reaches = true;
                }
                break;
            }
            SDL_Rect box;
            if (g.clipChildren) {
                box = pixelBox(t, g.clipWidth, g.clipHeight);
                if (clip) {
                    SDL_Rect both;
                    if (!SDL_IntersectRect(&box, clip, &both)) return;
                    box = both;
                }
                if (box.w <= 0 || box.h <= 0) return;
                clip = &box;
            }
            for (const auto& child : g.children()) surveyNode(*child, t, alpha, nodeTint, clip, out);
            return;
        }
        case NodeKind::Image: {
            const auto& image = static_cast<const Image&>(node);
            if (image.sheet ? image.sheet->file().empty() : image.file.empty()) return;
            m.str(image.sheet ? image.sheet->file() : image.file);
            m.word(static_cast<std::uint64_t>(image.frame));
            m.color(vertexColor(Color{}, nodeTint, alpha));
            upright ? snappedQuad(t, touched, m) : exactGeometry(t, touched, m);
            resampled = upright && !copiedPixelForPixel(image, t);
            if (resampled) {
                const std::string& file = image.sheet ? image.sheet->file() : image.file;
                auto it = images_.find(file);
                SDL_Texture* tex = it != images_.end() ? it->second.texture : nullptr;
                float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
                const bool framed =
                    !image.sheet ||
                    (image.frame >= 1 &&
                     image.frame <= static_cast<int>(image.sheet->description().sheet.frames.size()));
                if (tex && framed) {
                    if (image.sheet) sheetCoords(image, tex, u0, v0, u1, v1);
                    resampled = !quadFitted(tex, t, touched, u0, v0, u1, v1, clip);
                }
            }
            break;
        }
        case NodeKind::Rect: {
            const auto& rect = static_cast<const RectShape&>(node);
            m.word(rect.hasFill);
            if (rect.hasFill) m.color(vertexColor(rect.fill, nodeTint, alpha));
            const double half = rect.strokeWidth > 0 ? rect.strokeWidth * 0.5 : 0;
            if (half > 0) m.color(vertexColor(rect.stroke, nodeTint, alpha));
            m.real(rect.cornerRadius), m.real(rect.strokeWidth);
            const bool snapped = upright && rect.cornerRadius <= 0 && half <= 0;
            snapped ? snappedQuad(t, touched, m) : exactGeometry(t, touched, m);
            touched = grown(touched, half);
            break;
        }
        case NodeKind::Text: {
            const auto& text = static_cast<const Text&>(node);
            if (text.text().empty()) return;
            // The same pixel size drawText picks.
            const double ratio = std::sqrt(std::abs(t.determinant())) / scale_;
            int pixelSize = fontPixelSize(text.fontSize(), scale_);
            if (ratio > 1.001)
                pixelSize =
                    fontPixelSize(text.fontSize(), scale_ * std::exp2(std::ceil(std::log2(ratio) * 2) / 2));
            m.str(text.text()), m.str(text.font()), m.word(static_cast<std::uint64_t>(pixelSize));
            m.real(text.wrapWidth()), m.real(text.fontSize()),
                m.word(static_cast<std::uint64_t>(text.align()));
            m.color(vertexColor(text.color, nodeTint, alpha));
            m.word(text.embossed);
            if (text.embossed) {
                m.color(vertexColor(text.shadow, nodeTint, alpha));
                m.color(vertexColor(text.highlight, nodeTint, alpha));
            }
            if (touched.width <= 0 || touched.height <= 0) {
                // Sized by its texture when drawn: anywhere on the screen, as far as is known here.
                exactGeometry(t, touched, m);
                touched = {-1e6, -1e6, 2e6, 2e6};
                break;
            }
            const double offsets[3] = {0, -1, 1};  // the text, then its shadow and highlight
            for (int k = 0; k < (text.embossed ? 3 : 1); ++k) {
                const Rect quad{touched.x + offsets[k], touched.y + offsets[k], touched.width,
                                touched.height};
                upright ? snappedQuad(t, quad, m) : exactGeometry(t, quad, m);
            }
            resampled = upright;
            if (upright) {
                const int basePx = fontPixelSize(text.fontSize(), scale_);
                const int wrapPx = text.wrapWidth() > 0
                                       ? std::max(1, static_cast<int>(std::lround(text.wrapWidth() * scale_)))
                                       : 0;
                auto it = textCache_.find(
                    TextKeyView{text.text(), text.font(), pixelSize, wrapPx, basePx, text.align()});
                if (it != textCache_.end() && it->second.texture) {
                    resampled = false;
                    for (int k = 0; k < (text.embossed ? 3 : 1) && !resampled; ++k) {
                        const Rect quad{touched.x + offsets[k], touched.y + offsets[k], touched.width,
                                        touched.height};
                        resampled = !quadFitted(it->second.texture, t, quad, 0, 0, 1, 1, clip);
                    }
                }
            }
            if (text.embossed) touched = grown(touched, 1);
            break;
        }
        case NodeKind::Line: {
            const auto& line = static_cast<const Line&>(node);
            if (line.points.size() < 2 || line.strokeWidth <= 0) return;
            m.color(vertexColor(line.color, nodeTint, alpha));
            m.real(line.strokeWidth);
            m.word(line.points.size());
            for (const auto& p : line.points) m.real(p.x), m.real(p.y);
            exactGeometry(t, touched, m);
            touched = grown(touched, line.strokeWidth);
            break;
        }
    }
    SDL_Rect box = touchedBox(t, touched);
    if (reaches && !SDL_IntersectRect(&box, &within, &box)) box = {};
    if (clip) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&box, clip, &both)) return;  // wholly clipped away: draws nothing
        box = both;
    }
    out.push_back({m.h, box, resampled, reinterpret_cast<std::uintptr_t>(&node)});
}

bool Renderer::drawChanges(Group& root, bool whole) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl_, &outW, &outH);
    if (viewport.w <= 0 || viewport.h <= 0) viewport = {0, 0, outW, outH};
    if (!noKeptFrame_ && (!kept_ || keptW_ != viewport.w || keptH_ != viewport.h)) {
        if (kept_) SDL_DestroyTexture(kept_);
        kept_ = nullptr;
        keptValid_ = false;
        if (SDL_RenderTargetSupported(sdl_))
            kept_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, viewport.w,
                                      viewport.h);
        if (!kept_) {
            noKeptFrame_ = true;
        } else {
            keptW_ = viewport.w, keptH_ = viewport.h;
            SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
        }
    }
    const SDL_Rect screen{0, 0, viewport.w, viewport.h};
    surveyScreen_ = screen;
    survey(root, nowPieces_);
    std::vector<SDL_Rect> regions;
    // A frame that went without a picture still on its way is drawn whole until it has come:
    // its coming changes no node.
    bool drawWhole = whole || !kept_ || std::exchange(pictureAway_, false);
    if (!drawWhole) {
        // The pieces not in the other frame as they were (each matched by the node that draws
        // it), in their old and new boxes.
        std::vector<SDL_Rect> boxes;
        auto redraw = [&](const SDL_Rect& box) {
            SDL_Rect onScreen;
            if (SDL_IntersectRect(&box, &screen, &onScreen)) boxes.push_back(onScreen);
        };
        std::unordered_map<std::uintptr_t, size_t> before;
        before.reserve(lastPieces_.size());
        for (size_t i = 0; i < lastPieces_.size(); ++i) before.emplace(lastPieces_[i].node, i);
        std::vector<char> matched(lastPieces_.size(), 0);
        std::vector<std::pair<size_t, size_t>> same;  // unchanged pieces: (index now, index before)
        for (size_t j = 0; j < nowPieces_.size(); ++j) {
            const Piece& p = nowPieces_[j];
            auto it = before.find(p.node);
            if (it == before.end() || matched[it->second]) {
                redraw(p.box);
                continue;
            }
            matched[it->second] = 1;
            const Piece& q = lastPieces_[it->second];
            if (q.look != p.look) {
                redraw(q.box);
                redraw(p.box);
                continue;
            }
            same.emplace_back(j, it->second);
        }
        for (size_t i = 0; i < lastPieces_.size(); ++i)
            if (!matched[i]) redraw(lastPieces_[i].box);
        // And a piece put above or below another: the unchanged pieces in the longest run that
        // keeps its order stay, every other one redraws its box (over which any other piece is
        // drawn again, in the new order). A piece that comes or goes between two others changes
        // neither.
        std::vector<size_t> tails;
        std::vector<std::ptrdiff_t> previous(same.size(), -1);
        for (size_t k = 0; k < same.size(); ++k) {
            auto at = std::lower_bound(tails.begin(), tails.end(), same[k].second,
                                       [&](size_t t, size_t index) { return same[t].second < index; });
            if (at != tails.begin()) previous[k] = static_cast<std::ptrdiff_t>(*(at - 1));
            if (at == tails.end())
                tails.push_back(k);
            else
                *at = k;
        }
        std::vector<char> inOrder(same.size(), 0);
        for (std::ptrdiff_t k = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); k >= 0;
             k = previous[static_cast<size_t>(k)])
            inOrder[static_cast<size_t>(k)] = 1;
        for (size_t k = 0; k < same.size(); ++k)
            if (!inOrder[k]) redraw(nowPieces_[same[k].first].box);
        if (boxes.empty() && nowPieces_.size() == lastPieces_.size()) {
            ++changeStats_.unchanged;
            changeStats_.lastShare = 0;
            lastPieces_.swap(nowPieces_);
            fitHeldPictures();
            return false;
        }
        regions = coverBoxes(std::move(boxes), kMostRegions);
        // SDL's software renderer stretches a picture cut by the clip from a source rectangle
        // rounded to whole texels and clamped at its edges, so its samples shift: there a region
        // takes in whole every scaled picture it cuts. Pictures copied pixel for pixel, turned
        // ones (filled pixel by pixel) and every draw through OpenGL's scissor come out the same
        // cut or whole.
        for (int round = 0; softwareRenderer_ && round < 8; ++round) {
            bool grew = false;
            for (SDL_Rect& r : regions)
                for (const Piece& p : nowPieces_) {
                    if (!p.resampled) continue;
                    SDL_Rect both;
                    if (!SDL_IntersectRect(&p.box, &r, &both) || SDL_RectEquals(&both, &p.box)) continue;
                    SDL_Rect onScreen;
                    if (!SDL_IntersectRect(&p.box, &screen, &onScreen)) continue;
                    const SDL_Rect before = r;
                    r = unite(r, onScreen);
                    grew = grew || !SDL_RectEquals(&before, &r);
                }
            if (!grew) break;
            regions = coverBoxes(std::move(regions), kMostRegions);
        }
        long long drawn = 0;
        for (const auto& r : regions) drawn += area(r);
        changeStats_.lastShare =
            static_cast<double>(drawn) / static_cast<double>(std::max(1LL, area(screen)));
        drawWhole = changeStats_.lastShare > kWholeFrameShare;
    }
    lastPieces_.swap(nowPieces_);
    // A run of whole frames (the level end's turning rays) is drawn straight into the window:
    // copying the kept frame over would cost a whole screen more each time. The frame after the
    // run is drawn whole into the kept frame again.
    const bool straight = kept_ && drawWhole && lastWhole_;
    lastWhole_ = drawWhole;
    if (!drawWhole && !keptValid_) drawWhole = true;
    if (drawWhole) changeStats_.lastShare = 1;
    ++(drawWhole ? changeStats_.whole : changeStats_.partial);
    if (!kept_ || straight) {
        keptValid_ = false;
        drawFrame(root);
        return true;
    }
    SDL_SetRenderTarget(sdl_, kept_);
    if (drawWhole)
        drawFrame(root);
    else
        drawRegions(root, regions);
    SDL_SetRenderTarget(sdl_, nullptr);
    keptValid_ = true;
    // Letterboxed: the bars are black in every frame the window shows.
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != outW || viewport.h != outH) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderCopy(sdl_, kept_, nullptr, nullptr);
    return true;
}

void Renderer::drawRegions(Group& root, const std::vector<SDL_Rect>& regions) {
    ++frame_;
    if (fitting()) ++fitFrame_;
    uploadDecoded();
    SDL_BlendMode shapes = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl_, &shapes);
    for (const SDL_Rect& r : regions) {
        // Black under the region, as a whole frame starts.
        SDL_RenderSetClipRect(sdl_, &r);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(sdl_, &r);
        SDL_SetRenderDrawBlendMode(sdl_, shapes);
        baseClip_ = &r;
        drawTree(root);
        baseClip_ = nullptr;
    }
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (sceneFingerprint(root) != scenesSeen_) releaseUnusedImages(root);
    keepWithinBudget(root);
    trimTextCache();
    dropGoneBakes();
    trimFits();
}

// ---- Baked groups ----

std::uint64_t Renderer::bakedLook(const Group& group) const {
    std::vector<Piece> pieces;
    const Affine reference{scale_, 0, 0, scale_, 0, 0};
    for (const auto& child : group.children()) surveyNode(*child, reference, 1.0, Color{}, nullptr, pieces);
    Mix m;
    m.word(pieces.size());
    for (const Piece& p : pieces) m.word(p.look);
    return m.h;
}

namespace {
bool containsRect(const Rect& outer, const Rect& inner) {
    constexpr double e = 1e-9;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}
}  // namespace

bool Renderer::drawBaked(const Group& group, const Affine& t, const SDL_Color& color) {
    const double density = std::sqrt(std::abs(t.determinant()));
    if (!(density > 0) || group.children().empty()) return true;  // nothing lands on the screen
    // Only what can come on the screen while the group turns about its origin is drawn in: the
    // level end's rays reach far past the screen's edges.
    Rect box = group.contentBounds();
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    const Point origin = t.apply({0, 0});
    double reach = 0;
    for (const double cx : {0.0, static_cast<double>(viewport.w)})
        for (const double cy : {0.0, static_cast<double>(viewport.h)})
            reach = std::max(reach, std::hypot(cx - origin.x, cy - origin.y));
    const double r = reach / density + 2;
    const double x0 = std::max(box.x, -r), y0 = std::max(box.y, -r);
    const double x1 = std::min(box.x + box.width, r), y1 = std::min(box.y + box.height, r);
    if (x1 <= x0 || y1 <= y0) return true;
    box = {x0, y0, x1 - x0, y1 - y0};
    // The picture's pixels are the screen's own when the group keeps its size on screen; one
    // that grows or shrinks is drawn in a size step ahead, and exactly once it holds still.
    // A picture that turns is sampled once more than its pieces were; drawn in at twice the
    // density, where that stays small, its edges stay as fine as theirs.
    double wanted = density;
    const double largest = std::max(box.width, box.height) * wanted;
    if (t.b != 0 || t.c != 0) {
        if (largest * 2 <= kFineBake) wanted *= 2;
    }
    if (largest > kLargestBake) wanted *= kLargestBake / largest;

    auto it = bakes_.find(&group);
    if (it != bakes_.end() && it->second.group.lock().get() != &group) {
        dropBake(it);  // a group gone, another made in its place
        it = bakes_.end();
    }
    if (it == bakes_.end()) {
        it = bakes_.emplace(&group, Bake{}).first;
        it->second.group = group.weak_from_this();
    }
    Bake& b = it->second;
    if (b.failed) return false;
    // A turning group's density wavers in its last bits (cosine squared plus sine squared).
    // A picture drawn for the first time is drawn at the size it has now.
    const bool steady = b.lastDensity == 0 || std::abs(density - b.lastDensity) <= 1e-6 * density;
    const bool growing = !steady && density > b.lastDensity;
    b.lastDensity = density;
    const bool still = b.lastOrigin.x == origin.x && b.lastOrigin.y == origin.y;
    b.lastOrigin = origin;
    // An upright picture is copied pixel for pixel: drawn in with the fractions of a pixel its
    // pieces have on the screen, it lands where they would. (One that slides keeps its picture
    // until it rests.)
    const bool upright = t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0;
    auto onWholePixels = [&](const Rect& r) {
        const double x = t.a * r.x + t.tx, y = t.d * r.y + t.ty;
        return std::abs(x - std::round(x)) < 1e-3 && std::abs(y - std::round(y)) < 1e-3;
    };
    if (upright) {
        const double x = std::floor(t.a * box.x + t.tx), y = std::floor(t.d * box.y + t.ty);
        const double nx = (x - t.tx) / t.a, ny = (y - t.ty) / t.d;
        box = {nx, ny, box.width + (box.x - nx), box.height + (box.y - ny)};
    }
    const std::uint64_t look = bakedLook(group);
    bool again = (!b.texture && b.pixels.empty()) || !b.whole || b.look != look ||
                 !containsRect(b.box, box) || (upright && still && !onWholePixels(b.box));
    if (!again) {
        again = steady ? std::abs(b.density - wanted) > 1e-9 * wanted
                       : b.density < wanted || b.density > 2 * wanted;
    }
    if (again) {
        double at = wanted;
        if (!steady && growing)
            at = std::min(wanted * M_SQRT2, kLargestBake / std::max(box.width, box.height));
        if (!bake(group, b, at, box)) {
            b.failed = true;
            return false;
        }
        b.look = look;
    }
    if ((t.b != 0 || t.c != 0) && !record_ && !b.pixels.empty() && drawTurned(b, t, color)) return true;
    SDL_Texture* texture = bakedTexture(b);
    if (!texture) {
        b.failed = true;
        return false;
    }
    // A picture with no clear pixel (the level end's cover) covers what is below it. One whose
    // colours are multiplied by their alpha fades by its colours too.
    SDL_Color placed = color;
    if (b.premultiplied) {
        SDL_SetTextureBlendMode(texture, premultipliedBlend_);
        for (Uint8* c : {&placed.r, &placed.g, &placed.b})
            *c = static_cast<Uint8>((*c * placed.a + 127) / 255);
    } else {
        SDL_SetTextureBlendMode(texture,
                                b.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    vertices_.clear();
    pushQuad(t, {b.box.x, b.box.y, b.width / b.density, b.height / b.density}, 0, 0, 1, 1, placed);
    drawTriangles(texture, vertices_);
    return true;
}

SDL_Texture* Renderer::bakedTexture(Bake& b) {
    if (b.texture || b.pixels.empty()) return b.texture;
    SDL_Texture* picture =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width, b.height);
    if (!picture || SDL_UpdateTexture(picture, nullptr, b.pixels.data(), b.width * 4) != 0) {
        if (picture) SDL_DestroyTexture(picture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    b.texture = picture;
    b.bytes += b.pixels.size() * 4;
    bakedBytes_ += b.pixels.size() * 4;
    return picture;
}

// SDL's software renderer fills a turned triangle that blends through its slowest path, one pixel
// at a time through generic code (about 25 ns a pixel here: 50 ms for the level end's rays at
// 1080x1920). Turned here instead, nearest texel as SDL samples it, into a picture as large as the
// frame, the pixels are copied upright through SDL's fast blending blit.
bool Renderer::drawTurned(const Bake& b, const Affine& t, const SDL_Color& color) {
    SDL_Rect viewport{};
    SDL_RenderGetViewport(sdl_, &viewport);
    if (viewport.w <= 0 || viewport.h <= 0) return false;
    // Texel (u, v) of the picture lands at toScreen(u, v).
    const Affine toScreen = t * Affine{1 / b.density, 0, 0, 1 / b.density, b.box.x, b.box.y};
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const double u : {0.0, static_cast<double>(b.width)})
        for (const double v : {0.0, static_cast<double>(b.height)}) {
            const Point p = toScreen.apply({u, v});
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    SDL_Rect area{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(sdl_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    const SDL_Rect box{static_cast<int>(std::floor(std::max(x0, -1.0))),
                       static_cast<int>(std::floor(std::max(y0, -1.0))), 0, 0};
    SDL_Rect reach = box;
    reach.w = static_cast<int>(std::ceil(std::min(x1, viewport.w + 1.0))) - box.x;
    reach.h = static_cast<int>(std::ceil(std::min(y1, viewport.h + 1.0))) - box.y;
    SDL_Rect rect{};
    if (!SDL_IntersectRect(&area, &reach, &rect)) return true;

    if (!turnBuffer_ || turnW_ != viewport.w || turnH_ != viewport.h) {
        if (turnBuffer_) SDL_DestroyTexture(turnBuffer_);
        turnBuffer_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        viewport.w, viewport.h);
        if (!turnBuffer_) return false;
        turnW_ = viewport.w, turnH_ = viewport.h;
        SDL_SetTextureBlendMode(turnBuffer_, SDL_BLENDMODE_BLEND);
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(turnBuffer_, &rect, &locked, &pitch) != 0) return false;
    const Affine inv = toScreen.inverse();
    // Along a row the texel moves by (inv.a, inv.b) a pixel, in 16.16 fixed point; a pixel samples
    // the texel under its centre.
    constexpr double kOne = 65536.0;
    const std::int64_t du = std::llround(inv.a * kOne), dv = std::llround(inv.b * kOne);
    const std::int64_t uEnd = static_cast<std::int64_t>(b.width) << 16;
    const std::int64_t vEnd = static_cast<std::int64_t>(b.height) << 16;
    auto inside = [&](std::int64_t u, std::int64_t v) { return u >= 0 && u < uEnd && v >= 0 && v < vEnd; };
    struct Span {
        int first, last;
        std::int64_t u, v;  // the texel at the row's first pixel
    };
    static thread_local std::vector<Span> spans;
    spans.resize(static_cast<size_t>(rect.h));
    for (int row = 0; row < rect.h; ++row) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<size_t>(row) * pitch);
        // From the row's left edge, in whole steps: a pixel samples the same texel whatever part
        // of the frame is drawn.
        const Point start = inv.apply({0.5, rect.y + row + 0.5});
        const std::int64_t u0 = std::llround(start.x * kOne) + rect.x * du,
                           v0 = std::llround(start.y * kOne) + rect.x * dv;
        // The span of the row that lands inside the picture, found on the line and then checked
        // at its ends in the same fixed point as the loop (the texel moves monotonically, so a
        // span whose ends are inside is inside throughout).
        double lo = 0, hi = rect.w;
        auto within = [&](double at, double step, double end) {
            if (step == 0) {
                if (at < 0 || at >= end) hi = lo;
                return;
            }
            double a = -at / step, z = (end - at) / step;
            if (a > z) std::swap(a, z);
            lo = std::max(lo, a), hi = std::min(hi, z);
        };
        within(u0 / kOne, du / kOne, b.width);
        within(v0 / kOne, dv / kOne, b.height);
        int first = static_cast<int>(std::clamp(std::floor(lo), 0.0, static_cast<double>(rect.w)));
        int last = static_cast<int>(std::clamp(std::ceil(hi), 0.0, static_cast<double>(rect.w)));
        while (first < last && !inside(u0 + first * du, v0 + first * dv)) ++first;
        while (last > first && !inside(u0 + (last - 1) * du, v0 + (last - 1) * dv)) --last;
        std::fill(out, out + first, 0u);
        std::fill(out + last, out + rect.w, 0u);
        spans[static_cast<size_t>(row)] = {first, last, u0, v0};
    }
    // In blocks of a few rows by a few dozen pixels: a turned row crosses the picture's rows, and
    // a block keeps the texels it reads in the cache.
    constexpr int kBlockRows = 16, kBlockPixels = 64;
    const Uint32* texels = b.pixels.data();
    const size_t stride = static_cast<size_t>(b.width);
    for (int top = 0; top < rect.h; top += kBlockRows) {
        const int bottom = std::min(rect.h, top + kBlockRows);
        for (int left = 0; left < rect.w; left += kBlockPixels) {
            const int right = std::min(rect.w, left + kBlockPixels);
            for (int row = top; row < bottom; ++row) {
                const Span& sp = spans[static_cast<size_t>(row)];
                const int from = std::max(left, sp.first), to = std::min(right, sp.last);
                if (from >= to) continue;
                auto* out =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<size_t>(row) * pitch);
                std::int64_t u = sp.u + from * du, v = sp.v + from * dv;
                for (int x = from; x < to; ++x, u += du, v += dv)
                    out[x] = texels[static_cast<size_t>(v >> 16) * stride + static_cast<size_t>(u >> 16)];
            }
        }
    }
    SDL_UnlockTexture(turnBuffer_);
    SDL_SetTextureColorMod(turnBuffer_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(turnBuffer_, color.a);
    SDL_RenderCopy(sdl_, turnBuffer_, &rect, &rect);
    return true;
}

bool Renderer::bake(const Group& group, Bake& into, double density, const Rect& box) {
    const int w = std::max(1, static_cast<int>(std::ceil(box.width * density)));
    const int h = std::max(1, static_cast<int>(std::ceil(box.height * density)));
    SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return false;
    // The frame being drawn (its target, clip and draw state) is put back as it was.
    SDL_Texture* frameTarget = SDL_GetRenderTarget(sdl_);
    const bool frameClipped = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    SDL_Rect frameClip{};
    SDL_RenderGetClipRect(sdl_, &frameClip);
    SDL_BlendMode shapes = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(sdl_, &shapes);
    Uint8 cr = 0, cg = 0, cb = 0, ca = 0;
    SDL_GetRenderDrawColor(sdl_, &cr, &cg, &cb, &ca);
    std::vector<SDL_Rect> frameClips, frameCulls;
    frameClips.swap(clipStack_);
    frameCulls.swap(cullStack_);
    cullStack_.push_back({0, 0, w, h});
    const SDL_Rect* frameBase = baseClip_;
    baseClip_ = nullptr;
    DrawList* recording = record_;
    record_ = nullptr;
    // A picture still on its way (the web page's) is drawn in when it has come: the picture is
    // drawn again then, and the frame whole meanwhile.
    const bool awayBefore = std::exchange(pictureAway_, false);

    bool ok = SDL_SetRenderTarget(sdl_, target) == 0;
    // Where the renderer blends colours multiplied by their alpha, the texture drawn into is the
    // picture; otherwise it is read back and its colours divided out.
    const bool premultiplied = premultipliedBlend_ != SDL_BLENDMODE_INVALID;
    std::vector<Uint32> pixels(premultiplied ? 0 : static_cast<size_t>(w) * static_cast<size_t>(h));
    if (ok) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        SDL_RenderClear(sdl_);
        SDL_SetRenderDrawBlendMode(sdl_, shapes);
        const Affine inPicture{density, 0, 0, density, -box.x * density, -box.y * density};
        for (const auto& child : group.children()) visit(*child, inPicture, 1.0, Color{});
        SDL_RenderSetClipRect(sdl_, nullptr);
        if (!premultiplied)
            ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    }
    SDL_SetRenderTarget(sdl_, frameTarget);
    SDL_RenderSetClipRect(sdl_, frameClipped ? &frameClip : nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, shapes);
    SDL_SetRenderDrawColor(sdl_, cr, cg, cb, ca);
    clipStack_.swap(frameClips);
    cullStack_.swap(frameCulls);
    into.whole = !pictureAway_;
    pictureAway_ = pictureAway_ || awayBefore;
    baseClip_ = frameBase;
    record_ = recording;
    if (!ok) {
        SDL_DestroyTexture(target);
        return false;
    }
    if (premultiplied) {
        if (into.texture) SDL_DestroyTexture(into.texture);
        bakedBytes_ -= into.bytes;
        SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
        into.texture = target;
        into.pixels = {};
        into.width = w, into.height = h;
        into.bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        bakedBytes_ += into.bytes;
        into.premultiplied = true;
        into.opaque = false;
        into.reach = -1;  // not read back: not known
        into.density = density;
        into.box = box;
        ++bakesMade_;
        return true;
    }
    SDL_DestroyTexture(target);

    // Blending onto a clear picture leaves each colour multiplied by its alpha; divided back out,
    // the picture blends onto the screen as its pieces would have one after another.
    // A colour c at alpha a is c * 255 / a again, looked up rather than divided (the level end's
    // rays are 6.6 million pixels).
    static const auto straightColours = [] {
        std::array<std::array<Uint8, 256>, 256> table{};
        for (Uint32 a = 1; a < 256; ++a)
            for (Uint32 c = 0; c < 256; ++c)
                table[a][c] = static_cast<Uint8>(std::min<Uint32>(255, (c * 255 + a / 2) / a));
        return table;
    }();
    Uint32 least = 0xFF;
    double farthest = 0;  // squared, in the group's units
    for (int y = 0; y < h; ++y) {
        int first = -1, last = -1;
        Uint32* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = 0; x < w; ++x) {
            Uint32& p = row[x];
            const Uint32 a = p >> 24;
            least = std::min(least, a);
            if (a == 0) {
                p = 0;
                continue;
            }
            if (first < 0) first = x;
            last = x;
            if (a == 0xFF) continue;
            const Uint8* straight = straightColours[a].data();
            p = (a << 24) | Uint32{straight[(p >> 16) & 0xff]} << 16 |
                Uint32{straight[(p >> 8) & 0xff]} << 8 | straight[p & 0xff];
        }
        // Along a row the farthest pixel from the origin is one of its ends; each pixel's corner
        // farthest out counts.
        if (first < 0) continue;
        const double cy = std::max(std::abs(box.y + y / density), std::abs(box.y + (y + 1) / density));
        for (const int x : {first, last}) {
            const double cx = std::max(std::abs(box.x + x / density), std::abs(box.x + (x + 1) / density));
            farthest = std::max(farthest, cx * cx + cy * cy);
        }
    }
    if (into.texture) SDL_DestroyTexture(into.texture);
    into.texture = nullptr;
    bakedBytes_ -= into.bytes;
    into.pixels = std::move(pixels);
    into.width = w, into.height = h;
    into.opaque = least == 0xFF;
    into.reach = std::sqrt(farthest);
    into.bytes = 0;
    if (softwareRenderer_) {
        into.bytes = into.pixels.size() * 4;
        bakedBytes_ += into.bytes;
    } else {
        const bool made = bakedTexture(into) != nullptr;
        // Only the software renderer samples the pixels themselves.
        into.pixels = {};
        if (!made) return false;
    }
    into.density = density;
    into.box = box;
    ++bakesMade_;
    return true;
}

void Renderer::dropBake(std::unordered_map<const Group*, Bake>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bakedBytes_ -= it->second.bytes;
    bakes_.erase(it);
}

void Renderer::targetsLost() {
    keptValid_ = false;
    while (!bakes_.empty()) dropBake(bakes_.begin());
}

void Renderer::dropGoneBakes() {
    for (auto it = bakes_.begin(); it != bakes_.end();) {
        auto next = std::next(it);
        if (it->second.group.expired()) dropBake(it);
        it = next;
    }
}

}  // namespace engine
