#pragma once
// Fonts through SDL_ttf: opening by file and pixel size, line breaking, measuring and rendering
// white text surfaces that the renderer colours. Works without a window.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display.h"

namespace engine {

// Text laid out at one pixel size: its lines and the pixel box they fill.
struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int width = 0;  // the box: the wrap width when wrapping, else the widest line
    int height = 0;
    int lineSkip = 0;
};

class TextEngine {
public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The font for a file name (resource-relative, or absolute) at a pixel size; null when the
    // file is missing or unreadable (it is then listed in missingFiles()). "" is the default font.
    TTF_Font* font(const std::string& file, int pixelSize);
    // Breaks text into lines at "\n" and, when wrapPixels > 0, between words (a word wider than
    // the wrap width is broken between letters).
    TextLayout layout(const std::string& text, TTF_Font* font, int wrapPixels);
    // The same lines laid out again with another font (the same face at a larger pixel size),
    // for drawing text sharper than the size it was measured at.
    TextLayout relayout(const TextLayout& base, TTF_Font* font, double ratio);
    // A white ARGB surface of layout.width x layout.height with the lines aligned in it; the
    // caller frees it. Null for an empty box.
    SDL_Surface* render(const TextLayout& layout, TTF_Font* font, TextAlign align);

    const std::set<std::string>& missingFiles() const { return missing_; }

private:
    std::string resolve(const std::string& file) const;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> missing_;
    std::string defaultFont_;
    bool initialised_ = false;  // holds one reference on SDL_ttf
};

// The pixel size a content font size renders at on a screen of `scale` pixels per unit.
int fontPixelSize(double fontSize, double scale);

// Measures text in content units exactly as the renderer will draw it: laid out at the pixel
// size of the current screen scale, then converted back to content units.
class SdlTextMeasurer : public TextMeasurer {
public:
    SdlTextMeasurer(std::shared_ptr<TextEngine> engine, double scale)
        : engine_(std::move(engine)), scale_(scale) {}
    TextSize measure(const std::string& text, const std::string& font, double fontSize,
                     double wrapWidth) override;
    void setScale(double scale) { scale_ = scale; }

private:
    std::shared_ptr<TextEngine> engine_;
    double scale_;
};

// Installs an SdlTextMeasurer for `scale` pixels per unit as the display tree's measurer and
// returns it (the app does this at start; tests that lay out text without an app call it).
std::shared_ptr<SdlTextMeasurer> installSdlTextMeasurer(double scale = 1);

}  // namespace engine
