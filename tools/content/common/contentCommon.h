#pragma once
// Shared pieces of the content tools: the pinned emoji art, image files, input-keyed caching and
// all-or-nothing writing of output files. Both the art tool and the content tool build on these.

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

namespace fs = std::filesystem;

// Settings every tool run shares.
struct ToolPaths {
    fs::path sourceDir;  // repository root
    fs::path cacheDir;   // persistent cache shared by builds (repository/.cache/content)
    fs::path outputDir;  // the finished asset tree (build/<preset>/assets)
};

// The directory with the emoji package's WebP files (named by code point, e.g. "1f34e.webp",
// "0023-fe0f-20e3.webp"). Installs the pinned package with `npm ci` (integrity checked by the
// lock file) into the cache on first use. Nothing and a message naming what is missing when it
// cannot be had (no network and no cache, npm missing).
std::optional<fs::path> emojiAssetsDir(const ToolPaths& paths, std::string* error);

// Whether the package has a picture for a code point ("1f34e", "1f468-200d-1f373"); a name the set
// only has with the selector "-fe0f" appended counts too (loadEmoji accepts either).
bool emojiExists(const ToolPaths& paths, const std::string& codepoint);

// Decodes an emoji picture into a new ARGB32 (premultiplied) cairo surface, 256 x 256.
// Nothing and a message on failure. The caller destroys the surface.
cairo_surface_t* loadEmoji(const ToolPaths& paths, const std::string& codepoint, std::string* error);

// Image files. JPEG drops alpha (composited over `background` first, default white).
bool writePng(cairo_surface_t* surface, const fs::path& file, std::string* error);
bool writeJpeg(cairo_surface_t* surface, const fs::path& file, int quality, std::string* error);
// The same over a chosen background colour, 0xRRGGBB.
bool writeJpeg(cairo_surface_t* surface, const fs::path& file, int quality, uint32_t background,
               std::string* error);
cairo_surface_t* readPng(const fs::path& file, std::string* error);
// Decodes a JPEG file into a new RGB24 cairo surface; nothing and a message on failure.
cairo_surface_t* readJpeg(const fs::path& file, std::string* error);

// A stable hex digest of some bytes and of files (their paths relative to a root and contents),
// used as cache keys: the same inputs always give the same key.
std::string digestBytes(const std::string& bytes);
std::string digestFiles(const std::vector<fs::path>& files, const fs::path& root);

// The stress mark of the content sources: in a word's syllables a "+" stands right before its
// stressed vowel ("+я*бло*ко", "ба*н+ан", "Н+о*ва*я Зе*л+ан*ди*я" for a name of two words). A word
// of one syllable needs no mark, nor one with ё, which is always the stressed vowel (a mark before
// its ё is allowed, one anywhere else refused).
struct StressedSyllables {
    std::string syllables;  // the syllables without any "+", as the tiles and the database show them
    // For each space-separated word, the index of its stressed vowel among the code points of the
    // text with the syllable cuts ("*", "|") and marks removed, spaces kept: 0 for "+я*бло*ко", 3
    // for "ба*н+ан", {1, 9} for "Н+о*ва*я Зе*л+ан*ди*я". From the mark, else the ё, else the only
    // vowel; -1 when a word of two or more syllables has no mark.
    std::vector<int> stressed;
    // What is wrong with the marks, one sentence each: a word of two or more syllables without a
    // mark, a mark not before a vowel, more than one mark in a word, a mark off the ё of a word with ё.
    std::vector<std::string> faults;
};
// Strips the marks; every reader of the syllables goes through here, so no "+" reaches a tile.
StressedSyllables readStress(const std::string& written);

// Writes a file so that readers never see half of it: a temporary file beside it, then rename.
bool writeFileAtomically(const fs::path& file, const std::string& bytes, std::string* error);

}  // namespace content
