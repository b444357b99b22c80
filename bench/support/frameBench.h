#pragma once
// What every frame benchmark shares: the headless game on a phone screen, the draws of one frame
// as the renderer issued them (engine::DrawList) replayed as the baseline, both sides timed in
// turn, and each figure printed and recorded with its goal.
//
// The baseline is the frame's own SDL calls, recorded while the renderer drew it: the same
// textures, vertices (pixel snapping, corner order, long edges split, turned pictures cut to the
// screen), blend modes and clip rectangles, in the same order. What the tree side pays on top is
// the display tree: walking it, composing transforms, building vertices, looking textures up.

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/render.h"

namespace bench_support {

// Starts the headless game on a portrait phone screen over the built asset tree, with a fresh
// data directory named after `name` (returned, for removal at the end), the atlases loaded and
// the database open. Pictures start decoding on the renderer's workers as soon as a node names
// them, as they do in a window.
std::filesystem::path startGame(const std::string& name, int width, int height, int seed);
// Ends what startGame began and removes its data directory.
void stopGame(const std::filesystem::path& data);

// The game's own renderer (the headless software one at the screen's size).
engine::Renderer& renderer();

// Draws one frame of the tree under `root` and returns the draws it issued (everything it
// needed uploaded or rendered by then, as for every later frame of the same picture).
engine::DrawList recordFrame(engine::Group& root);
// One frame of the tree, flushed to the pixels.
void drawTreeFrame(engine::Group& root);
// The recorded frame replayed, flushed to the pixels.
void drawBaseline(const engine::DrawList& list);

// With ZORVEL_BENCH_DRAWS set, lists the recorded draws on stderr, each with its texture's size,
// blend mode, the pixels it covers and its own cost: where a frame's time goes.
void describeDraws(const engine::DrawList& list);

double median(std::vector<double> v);
// The value below which `share` (0..1) of the samples lie, nearest rank.
double percentile(std::vector<double> v, double share);

// Microseconds per call of fn over `iterations` calls.
double microsPerCall(const std::function<void()>& fn, int iterations);

// The two sides timed in turn (A B A B ...), `rounds` rounds of `perRound` calls each, so that
// the load of a shared machine falls on both alike; the medians of the rounds.
struct Pair {
    double tree = 0, baseline = 0;
    double ratio() const { return baseline > 0 ? tree / baseline : 0; }
};
Pair interleaved(const std::function<void()>& tree, const std::function<void()>& baseline, int rounds,
                 int perRound);

// The first frame of a scene against a steady frame of it. `enter` does what leads there (a tap,
// a scene change); then frames go as a window draws them (the clock one frame on, a frame drawn)
// until `scene` is current, and the frame drawn then, whatever it has to upload or wait for, is
// the first. The steady frame is the median of 20 frames five seconds later, once what the scene
// does on entering is over and nothing is new to upload.
struct FirstFrame {
    double first = 0, steady = 0;
    bool entered = false;  // false when `scene` never became current
};
FirstFrame firstAndSteady(const std::string& scene, const std::function<void()>& enter);
constexpr double kFrameMs = 1000.0 / 60.0;

// Prints "what: tree T us, baseline B us: R x (goal at most G x)" and records the ratio.
double reportRatio(const std::string& what, double tree, double baseline, double goalAtMost);
// The same for a first frame against a steady one (the medians of several fresh starts).
double reportFirst(const std::string& what, double first, double steady, double goalAtMost);

}  // namespace bench_support
