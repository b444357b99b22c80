#pragma once
// What the frame benchmarks measure the display tree against: the quads a tree shows right now,
// collected once as plain SDL vertices, so the baseline issues the same draws without walking the
// tree, composing transforms or looking anything up.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/render.h"
#include "platform/text.h"

namespace bench_support {

// One quad as a hand-written loop keeps it: its texture and its vertices in pixels (six, or more
// once long edges are split as the renderer splits them).
struct Quad {
    SDL_Texture* texture;
    std::vector<SDL_Vertex> v;
};

// Collects what the tree under `n` shows now, textures made once (text textures are kept until
// freeOwnTextures).
void collect(const engine::Node& n, engine::Renderer& r, engine::TextEngine& text, SDL_Renderer* sdl,
             double scale, std::vector<Quad>& out);
// Frees the text textures `collect` made.
void freeOwnTextures();
// Clears the target and draws the quads straight.
void drawDirect(SDL_Renderer* sdl, const std::vector<Quad>& quads);
// Starts the headless game on a portrait phone screen over the built asset tree, with a fresh
// data directory named after `name` (returned, for removal at the end), the atlases loaded and
// the database open.
std::filesystem::path startGame(const std::string& name, int width, int height, int seed);

// Microseconds per call of fn, after one call to warm up.
double microsPerCall(const std::function<void()>& fn, int iterations);

}  // namespace bench_support
