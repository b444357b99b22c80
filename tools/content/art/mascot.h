#pragma once
// Zorvel the elephant, the game's mascot, and the pieces of him that frames and pictures reuse.

#include <cairo.h>

#include <vector>

#include "content/art/draw.h"

namespace art {

// What the face says; dialogs pick the mood that matches their message.
enum class Mood { Happy, Joy, Sad, Thinking, Surprised, Sleepy };

struct FaceStyle {
    Mood mood = Mood::Happy;
    bool pupils = true;      // false: eye whites only (another frame carries the moving pupils)
    double trunkCurl = 1.0;  // 0 straight down, 1 curled up in a happy loop
    bool trunkUp = false;    // raised high beside the head, as he trumpets a cheer (trunkCurl unused)
    bool smile = true;
    bool ears = true;
    double lookX = 0.15, lookY = 0.1;  // where the pupils look, -1..1
    double tilt = 0;                   // head tilt in radians, positive clockwise
    double eyeSpread = 1.0;            // distance of the eyes from the middle, against the usual
    double eyeWidth = 0.85;            // width of an eye white against its height
};

// Head (with ears and trunk) centred at (cx, cy); `s` is the head's radius.
void elephantHead(cairo_t* cr, double cx, double cy, double s, const FaceStyle& style = {});
// Eye centres of a head drawn by elephantHead, for frames that draw the pupils apart.
void elephantEyes(double cx, double cy, double s, double* lx, double* rx, double* y, double* eyeR,
                  double spread = 1.0);
// A pair of pupils with highlights, as the moving-eyes frames show them.
void pupil(cairo_t* cr, double cx, double cy, double r);
// A horizontal stretch of trunk between x0 and x1, centred on y, `thick` across, with wrinkles.
void trunkBand(cairo_t* cr, double x0, double x1, double cy, double thick);

struct Point {
    double x, y;
};
// A length of trunk along a chain of cubic Bezier segments (1 + 3n points), tapering from `thick0`
// to `thick1` and ending in the tip with its nostrils. Its cross-section at the start is exactly that
// of trunkBand, so a curve that starts where a band ends continues it without a seam.
void trunkCurve(cairo_t* cr, const std::vector<Point>& bezier, double thick0, double thick1,
                double nostrils = 1.0);
// Whole-body mascot sitting, for large pictures; `s` is the head radius.
void elephantBody(cairo_t* cr, double cx, double cy, double s, bool waving, const FaceStyle& face = {});

}  // namespace art
