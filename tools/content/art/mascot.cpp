#include "content/art/mascot.h"

#include <cmath>

namespace art {

namespace {
const Rgb skinTop = lighter(pal::elephant, 0.25), skinBottom = pal::elephant, rim = pal::elephantDeep;

void ear(cairo_t* cr, double cx, double cy, double s, int side) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, side, 1);
    auto path = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -s * 0.55);
        cairo_curve_to(cr, s * 0.9, -s * 1.05, s * 1.35, -s * 0.1, s * 1.0, s * 0.55);
        cairo_curve_to(cr, s * 0.8, s * 0.95, s * 0.25, s * 0.75, 0, s * 0.45);
        cairo_close_path(cr);
    };
    path();
    fillVertical(cr, -s, s, skinTop, darker(skinBottom, 0.05));
    strokeWith(cr, rim, s * 0.05);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.12, -s * 0.35);
    cairo_curve_to(cr, s * 0.8, -s * 0.75, s * 1.1, -s * 0.05, s * 0.82, s * 0.42);
    cairo_curve_to(cr, s * 0.65, s * 0.7, s * 0.3, s * 0.55, s * 0.12, s * 0.3);
    cairo_close_path(cr);
    fillRadial(cr, s * 0.55, 0, s * 0.7, lighter(pal::pink, 0.3), pal::pink);
    cairo_new_path(cr);
    cairo_restore(cr);
}
}  // namespace

void elephantEyes(double cx, double cy, double s, double* lx, double* rx, double* y, double* eyeR) {
    *lx = cx - s * 0.36;
    *rx = cx + s * 0.36;
    *y = cy - s * 0.12;
    *eyeR = s * 0.2;
}

void pupil(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, rgb(70, 50, 60), pal::ink);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.32, 0, 2 * M_PI);
    setColor(cr, pal::white, 0.95);
    cairo_fill(cr);
}

void elephantHead(cairo_t* cr, double cx, double cy, double s, const FaceStyle& st) {
    softShadow(
        cr, [&] { cairo_arc(cr, cx, cy + s * 0.1, s * 1.05, 0, 2 * M_PI); }, 0, s * 0.1, s * 0.15, 0.25);
    if (st.ears) {
        ear(cr, cx - s * 0.55, cy - s * 0.05, s * 0.95, -1);
        ear(cr, cx + s * 0.55, cy - s * 0.05, s * 0.95, 1);
    }
    // Trunk: a tapering curve from the face down, curling up at the end when happy.
    {
        cairo_new_path(cr);
        double t = st.trunkCurl;
        double ex = cx + s * (0.15 + 0.55 * t), ey = cy + s * (1.25 - 0.55 * t);
        cairo_move_to(cr, cx, cy + s * 0.2);
        cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.9, cx + s * 0.1, cy + s * 1.3, ex, ey);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, rim);
        cairo_set_line_width(cr, s * 0.42);
        cairo_stroke_preserve(cr);
        setColor(cr, mix(skinTop, skinBottom, 0.5));
        cairo_set_line_width(cr, s * 0.34);
        cairo_stroke(cr);
        cairo_new_path(cr);
        cairo_arc(cr, ex, ey, s * 0.16, 0, 2 * M_PI);
        setColor(cr, mix(skinTop, skinBottom, 0.4));
        cairo_fill_preserve(cr);
        strokeWith(cr, rim, s * 0.035);
        cairo_new_path(cr);
        cairo_arc(cr, ex, ey, s * 0.06, 0, 2 * M_PI);
        setColor(cr, rim, 0.8);
        cairo_fill(cr);
    }
    // Head.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.92);
    cairo_arc(cr, 0, 0, s, 0, 2 * M_PI);
    cairo_restore(cr);
    fillRadial(cr, cx - s * 0.3, cy - s * 0.45, s * 1.5, lighter(skinTop, 0.35), darker(skinBottom, 0.08));
    strokeWith(cr, rim, s * 0.05);
    cairo_new_path(cr);
    // Upper trunk over the face so it joins the head.
    cairo_move_to(cr, cx, cy + s * 0.05);
    cairo_curve_to(cr, cx, cy + s * 0.5, cx - s * 0.05, cy + s * 0.8, cx - s * 0.03, cy + s * 0.95);
    setColor(cr, mix(skinTop, skinBottom, 0.45));
    cairo_set_line_width(cr, s * 0.34);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // wrinkles
        double y = cy + s * (0.5 + 0.15 * i);
        cairo_move_to(cr, cx - s * 0.12, y);
        cairo_curve_to(cr, cx - s * 0.05, y + s * 0.04, cx + s * 0.05, y + s * 0.04, cx + s * 0.12, y);
        setColor(cr, rim, 0.6);
        cairo_set_line_width(cr, s * 0.025);
        cairo_stroke(cr);
    }
    // Cheeks.
    for (int side : {-1, 1}) {
        cairo_arc(cr, cx + side * s * 0.55, cy + s * 0.28, s * 0.16, 0, 2 * M_PI);
        setColor(cr, pal::pink, 0.55);
        cairo_fill(cr);
    }
    // Eyes.
    double lx, rx, ey, er;
    elephantEyes(cx, cy, s, &lx, &rx, &ey, &er);
    for (double ex : {lx, rx}) {
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        cairo_scale(cr, 0.85, 1.0);
        cairo_arc(cr, 0, 0, er, 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, pal::white);
        cairo_fill_preserve(cr);
        strokeWith(cr, rim, s * 0.03);
        cairo_new_path(cr);
        if (st.pupils) pupil(cr, ex + st.lookX * er * 0.4, ey + st.lookY * er * 0.4, er * 0.5);
        // Brow.
        cairo_move_to(cr, ex - er * 0.7, ey - er * 1.35);
        cairo_curve_to(cr, ex - er * 0.2, ey - er * 1.65, ex + er * 0.3, ey - er * 1.6, ex + er * 0.7,
                       ey - er * 1.35);
        setColor(cr, rim);
        cairo_set_line_width(cr, s * 0.04);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    if (st.smile) {
        for (int side : {-1, 1}) {
            cairo_move_to(cr, cx + side * s * 0.22, cy + s * 0.42);
            cairo_curve_to(cr, cx + side * s * 0.3, cy + s * 0.55, cx + side * s * 0.42, cy + s * 0.52,
                           cx + side * s * 0.48, cy + s * 0.42);
            setColor(cr, rim);
            cairo_set_line_width(cr, s * 0.04);
            cairo_stroke(cr);
        }
    }
    // Top highlight.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.25, cy - s * 0.6);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, s * 0.35, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal::white, 0.25);
    cairo_fill(cr);
}

void trunkBand(cairo_t* cr, double x0, double x1, double cy, double thick) {
    const double top = cy - thick / 2, bottom = cy + thick / 2;
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, top, x1 - x0, thick);
    fillVertical(cr, top, bottom, lighter(skinTop, 0.3), darker(skinBottom, 0.1));
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, top, x1 - x0, thick * 0.07);
    setColor(cr, rim);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, bottom - thick * 0.07, x1 - x0, thick * 0.07);
    cairo_fill(cr);
    cairo_rectangle(cr, x0, top + thick * 0.14, x1 - x0, thick * 0.12);
    setColor(cr, pal::white, 0.3);
    cairo_fill(cr);
    // Wrinkle rings every little while along the trunk.
    const double step = thick * 0.55;
    for (double x = x1 - step * 0.6; x > x0; x -= step) {
        cairo_move_to(cr, x, top + thick * 0.12);
        cairo_curve_to(cr, x - thick * 0.1, cy - thick * 0.1, x - thick * 0.1, cy + thick * 0.1, x,
                       bottom - thick * 0.12);
        setColor(cr, rim, 0.45);
        cairo_set_line_width(cr, thick * 0.04);
        cairo_stroke(cr);
    }
}

void trunkTip(cairo_t* cr, double x, double cy, double thick, double lift) {
    // The end of the trunk as a rounded bulb; lifting turns the opening up.
    const double r = thick / 2;
    cairo_save(cr);
    cairo_translate(cr, x - r, cy);
    cairo_rotate(cr, -lift * 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 1.2, -r);
    cairo_line_to(cr, 0, -r * 1.02);
    cairo_curve_to(cr, r * 1.15, -r * 1.05, r * 1.15, r * 1.05, 0, r);
    cairo_line_to(cr, -r * 1.2, r);
    cairo_close_path(cr);
    fillVertical(cr, -r, r, lighter(skinTop, 0.3), darker(skinBottom, 0.1));
    strokeWith(cr, rim, thick * 0.07);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, r * 0.72, 0);
    cairo_scale(cr, 0.35, 1.0);
    cairo_arc(cr, 0, 0, r * (0.55 + 0.25 * lift), 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, darker(rim, 0.2));
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_arc(cr, r * 0.74, side * r * 0.22, r * (0.1 + 0.06 * lift), 0, 2 * M_PI);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void elephantBody(cairo_t* cr, double cx, double cy, double s, bool waving) {
    // Body and legs under the head.
    auto body = [&] {
        cairo_save(cr);
        cairo_translate(cr, cx, cy + s * 1.45);
        cairo_scale(cr, 1.0, 0.95);
        cairo_arc(cr, 0, 0, s * 1.0, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    softShadow(
        cr,
        [&] {
            cairo_save(cr);
            cairo_translate(cr, cx, cy + s * 2.45);
            cairo_scale(cr, 1.0, 0.18);
            cairo_arc(cr, 0, 0, s * 1.3, 0, 2 * M_PI);
            cairo_restore(cr);
        },
        0, 0, s * 0.15, 0.35);
    for (int side : {-1, 1}) {
        roundedRect(cr, cx + side * s * 0.55 - s * 0.28, cy + s * 1.6, s * 0.56, s * 0.8, s * 0.25);
        fillVertical(cr, cy + s * 1.6, cy + s * 2.4, skinTop, skinBottom);
        strokeWith(cr, rim, s * 0.05);
        cairo_new_path(cr);
        for (int k = -1; k <= 1; ++k) {
            cairo_arc(cr, cx + side * s * 0.55 + k * s * 0.14, cy + s * 2.3, s * 0.07, M_PI, 2 * M_PI);
            setColor(cr, lighter(pal::elephant, 0.7));
            cairo_fill(cr);
        }
    }
    body();
    fillRadial(cr, cx - s * 0.3, cy + s * 1.1, s * 1.4, lighter(skinTop, 0.2), darker(skinBottom, 0.1));
    strokeWith(cr, rim, s * 0.05);
    cairo_new_path(cr);
    // Belly patch.
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 1.6);
    cairo_scale(cr, 0.6, 0.5);
    cairo_arc(cr, 0, 0, s * 0.9, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal::white, 0.2);
    cairo_fill(cr);
    // Arms.
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        double ax = cx + side * s * 0.8, ay = cy + s * 1.15;
        double hx = cx + side * s * (waving && side > 0 ? 1.35 : 1.05),
               hy = cy + s * (waving && side > 0 ? 0.55 : 1.75);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, hx, hy);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, rim);
        cairo_set_line_width(cr, s * 0.42);
        cairo_stroke_preserve(cr);
        setColor(cr, skinBottom);
        cairo_set_line_width(cr, s * 0.33);
        cairo_stroke(cr);
    }
    elephantHead(cr, cx, cy, s, {});
}

}  // namespace art
