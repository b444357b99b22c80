#pragma once
// The loose pictures of the asset tree ("images/...", the launch pictures) and the fonts.

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct PictureSpec {
    std::string path;  // relative to the asset tree; ".jpg" files are written as JPEG
    int width, height;
    std::function<void(cairo_t*, double w, double h)> draw;
};
const std::vector<PictureSpec>& pictureSpecs();

// The letters of the logo drawn on the launch pictures and the arcade machine: the product name the
// content gives the players (the Russian column of "ProductName" in content/texts.tsv), in capitals.
// Read once before drawing; an empty name is refused.
bool readLogoText(const std::filesystem::path& sourceDir, std::string* error);
const std::string& logoText();
bool buildPicture(const PictureSpec& p, const std::filesystem::path& out, std::string* error);

// The four game fonts: the name in the asset tree, the Debian package and file it comes from.
struct FontSource {
    std::string file;     // "9527.ttf"
    std::string package;  // "fonts-comfortaa"
    std::filesystem::path system;
};
const std::vector<FontSource>& fontSources();

}  // namespace art
