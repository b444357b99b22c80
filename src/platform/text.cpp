/*
 * Breaks strings into lines with SDL_ttf, measures them and draws them as white surfaces. A font
 * is looked up first, by resolved path and pixel size; layout() then breaks and measures the text
 * with it, and render() paints the resulting lines into a box of the computed size. relayout()
 * keeps the line breaks of an earlier layout and measures them again with another font. The
 * measurer runs the same font and layout steps at the screen's pixel size and divides the box by
 * the scale.
 */
#include "platform/text.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/files_sdl.h"
#include "platform/system.h"

namespace engine {

namespace {
// Length of the UTF-8 sequence that starts with byte c.
size_t utf8Length(unsigned char c) {
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes; 0xE2 >> 4 is
    // 0xE, so three; 0xF0 >> 3 is 0x1E, so four.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte counts alone
}

// A failed measurement counts as width 0, so such text passes for fitting and is not wrapped.
int textWidth(TTF_Font* font, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Breaks one word that is wider than the line between letters; returns the pieces.
std::vector<std::string> breakWord(TTF_Font* font, const std::string& word, int wrap) {
    std::vector<std::string> pieces;
    std::string cur;
    for (size_t i = 0; i < word.size();) {
        // A sequence cut short at the end of the word is clamped to the bytes left, so i stops
        // exactly at word.size().
        size_t n = std::min(utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
        std::string next = cur + word.substr(i, n);
        // The test on cur lets a single character wider than the wrap width form its own piece; no
        // empty piece is pushed.
        if (!cur.empty() && textWidth(font, next) > wrap) {
            pieces.push_back(cur);
            cur = word.substr(i, n);
        } else {
            cur = next;
        }
        i += n;
    }
    if (!cur.empty()) pieces.push_back(cur);
    return pieces;
}
}  // namespace

// Rounds to the nearest pixel size but not below 1: 12.4 at scale 2 gives 25, 0.3 at scale 1 gives
// 1.
int fontPixelSize(double fontSize, double scale) {
    return std::max(1, static_cast<int>(std::lround(fontSize * scale)));
}

TextEngine::TextEngine() : defaultFont_("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") {
    // Counted: every engine takes its own reference and gives it back when it goes.
    initialised_ = TTF_Init() == 0;
    if (!initialised_) std::fprintf(stderr, "zorvel: SDL_ttf: %s\n", TTF_GetError());
}

TextEngine::~TextEngine() {
    // Fonts must be closed before TTF_Quit. Entries for files that failed to open are null.
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(f);
    }
    // TTF_Init is counted, so this leaves SDL_ttf running for other engines.
    if (initialised_) TTF_Quit();
}

std::string TextEngine::resolve(const std::string& file) const {
    std::string name = file.empty() ? defaultFont_ : file;
    std::filesystem::path p(name);
    if (p.is_absolute()) return name;
    return sys().resourcePath(name).string();
}

TTF_Font* TextEngine::font(const std::string& file, int pixelSize) {
    std::string path = resolve(file);
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    // missing_ goes by path alone, so a file that failed at one size is neither tried nor logged
    // again at another; the null is cached for that size too.
    if (!missing_.count(path)) {
        // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails.
        f = TTF_OpenFontRW(openForReading(path), 1, pixelSize);
        if (!f) {
            missing_.insert(path);
            std::fprintf(stderr, "zorvel: cannot open font file %s: %s\n", path.c_str(), TTF_GetError());
        }
    }
    fonts_[key] = f;
    return f;
}

TextLayout TextEngine::layout(const std::string& text, TTF_Font* font, int wrapPixels) {
    TextLayout out;
    if (!font) return out;
    out.lineSkip = TTF_FontLineSkip(font);
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrapPixels <= 0 || textWidth(font, para) <= wrapPixels) {
            out.lines.push_back(para);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string word = para.substr(pos, sp == std::string::npos ? std::string::npos : sp - pos);
                pos = sp == std::string::npos ? para.size() + 1 : sp + 1;
                if (word.empty()) continue;  // runs of spaces collapse at line breaks
                std::string candidate = line.empty() ? word : line + " " + word;
                if (textWidth(font, candidate) <= wrapPixels) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) out.lines.push_back(line);
                line.clear();
                if (textWidth(font, word) <= wrapPixels) {
                    line = word;
                } else {
                    auto pieces = breakWord(font, word, wrapPixels);
                    // The last piece stays open as the current line, so the next word can still
                    // join it.
                    for (size_t i = 0; i + 1 < pieces.size(); ++i) out.lines.push_back(pieces[i]);
                    line = pieces.empty() ? "" : pieces.back();
                }
            }
            // Runs even for an empty line, so a paragraph of spaces wider than the wrap still
            // takes up one row.
            out.lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    for (const auto& l : out.lines) {
        out.lineWidths.push_back(textWidth(font, l));
        out.width = std::max(out.width, out.lineWidths.back());
    }
    // The box takes the full wrap width, so render() centres and right-aligns against it and not
    // against the widest line.
    if (wrapPixels > 0) out.width = wrapPixels;
    out.height = static_cast<int>(out.lines.size()) * out.lineSkip;
    return out;
}

TextLayout TextEngine::relayout(const TextLayout& base, TTF_Font* font, double ratio) {
    TextLayout out;
    if (!font) return out;
    out.lines = base.lines;
    out.lineSkip = TTF_FontLineSkip(font);
    // The box is scaled first and then widened if a line at the new size needs more: 100 at ratio
    // 1.5 gives 150, and a line of 152 makes it 152.
    out.width = static_cast<int>(std::lround(base.width * ratio));
    for (const auto& l : out.lines) {
        out.lineWidths.push_back(textWidth(font, l));
        out.width = std::max(out.width, out.lineWidths.back());
    }
    out.height = static_cast<int>(out.lines.size()) * out.lineSkip;
    return out;
}

SDL_Surface* TextEngine::render(const TextLayout& layout, TTF_Font* font, TextAlign align) {
    if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* box =
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!box) return nullptr;
    SDL_FillRect(box, nullptr, 0);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // An empty line draws nothing but keeps its row, since y comes from the index.
        if (layout.lines[i].empty()) continue;
        SDL_Surface* line =
            TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!line) continue;
        int x = 0;
        if (align == TextAlign::Center) x = (layout.width - layout.lineWidths[i]) / 2;
        if (align == TextAlign::Right) x = layout.width - layout.lineWidths[i];
        SDL_Rect dst{x, static_cast<int>(i) * layout.lineSkip, line->w, line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(line, nullptr, box, &dst);
        SDL_FreeSurface(line);
    }
    // Blending white onto a transparent box darkens the edges; the colour is white everywhere and
    // only the coverage (alpha) matters, so restore the white.
    SDL_LockSurface(box);
    for (int y = 0; y < box->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(box->pixels) + y * box->pitch);
        for (int x = 0; x < box->w; ++x) row[x] |= 0x00FFFFFFu;
    }
    SDL_UnlockSurface(box);
    return box;
}

TextSize SdlTextMeasurer::measure(const std::string& text, const std::string& font, double fontSize,
                                  double wrapWidth) {
    TTF_Font* f = engine_->font(font, fontPixelSize(fontSize, scale_));
    if (!f) return {};
    // layout() takes 0 as no wrapping, so a small positive width that rounds to 0 is raised to 1
    // pixel.
    int wrapPx = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth * scale_))) : 0;
    TextLayout l = engine_->layout(text, f, wrapPx);
    return {l.width / scale_, l.height / scale_};
}

std::shared_ptr<SdlTextMeasurer> installSdlTextMeasurer(double scale) {
    auto m = std::make_shared<SdlTextMeasurer>(std::make_shared<TextEngine>(), scale);
    setTextMeasurer(m);
    return m;
}

}  // namespace engine
