#pragma once
// Zorvel the elephant, the game's mascot, and the pieces of him that frames and pictures reuse.

#include <cairo.h>

#include "content/art/draw.h"

namespace art {

struct FaceStyle {
    bool pupils = true;      // false: eye whites only (another frame carries the moving pupils)
    double trunkCurl = 1.0;  // 0 straight down, 1 curled up in a happy loop
    bool smile = true;
    bool ears = true;
    double lookX = 0.15, lookY = 0.1;  // where the pupils look, -1..1
};

// Head (with ears and trunk) centred at (cx, cy); `s` is the head's radius.
void elephantHead(cairo_t* cr, double cx, double cy, double s, const FaceStyle& style = {});
// Eye centres of a head drawn by elephantHead, for frames that draw the pupils apart.
void elephantEyes(double cx, double cy, double s, double* lx, double* rx, double* y, double* eyeR);
// A pair of pupils with highlights, as the moving-eyes frames show them.
void pupil(cairo_t* cr, double cx, double cy, double r);
// A horizontal stretch of trunk between x0 and x1, centred on y, `thick` across, with wrinkles.
void trunkBand(cairo_t* cr, double x0, double x1, double cy, double thick);
// The trunk's tip pointing right at (x, cy): `open` 0 resting, 1 nostrils raised to sniff.
void trunkTip(cairo_t* cr, double x, double cy, double thick, double lift);
// Whole-body mascot sitting, for large pictures; `s` is the head radius.
void elephantBody(cairo_t* cr, double cx, double cy, double s, bool waving);

}  // namespace art
