/*
 * Paints an elephant with cairo, whole or in reusable pieces, layering shapes so that later ones
 * hide the joins of earlier ones. elephantBody lays down the ground shadow, legs, torso and arms
 * and ends by calling elephantHead, which stacks ears, trunk, skull and face and takes its eye
 * positions from elephantEyes. Offsets in the head and body are fractions of the head radius s,
 * with y growing downwards. trunkBand and trunkCurve stand apart from the head but share one set
 * of gradient stops, so their cross-sections match where they meet. Ellipses are built under a
 * temporary scale that is undone before stroking, because cairo keeps the path but would otherwise
 * squash the pen.
 */
#include "content/art/mascot.h"

#include <cmath>

namespace art {

namespace {
// Shared by the head, body and trunk pieces, so parts drawn into separate pictures still match in
// colour.
const Rgb skinTop = lighter(pal::elephant, 0.25), skinBottom = pal::elephant, rim = pal::elephantDeep;

// The outline is written once, growing towards +x from the point where the ear joins the head. A
// side of -1 mirrors it through the scale, which leaves line widths unchanged because its
// magnitude is 1.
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
    // The pink inner ear starts at 0.12 s instead of 0, so a strip of grey skin stays visible
    // around it.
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

// elephantHead places its own eyes with this function, so changing a factor here moves both the
// drawn whites and any pupils a caller adds separately. The tilt is not included: the results are
// for an upright head, and elephantHead turns them through its rotated matrix.
void elephantEyes(double cx, double cy, double s, double* lx, double* rx, double* y, double* eyeR,
                  double spread) {
    *lx = cx - s * 0.36 * spread;
    *rx = cx + s * 0.36 * spread;
    *y = cy - s * 0.12;
    *eyeR = s * 0.2;
}

// Draws one pupil. The gradient's centre and the white glint both sit up and to the left, which
// suggests a single light. The glint reaches about 0.82 r from the centre (0.35 r on both axes
// plus its own 0.32 r), so it stays inside the disc.
void pupil(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, rgb(70, 50, 60), pal::ink);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.35, r * 0.32, 0, 2 * M_PI);
    setColor(cr, pal::white, 0.95);
    cairo_fill(cr);
}

// Works from back to front: shadow, ears, hanging trunk, skull, then the upper trunk again over
// the face, and last the features. Moving a step changes what covers what. The mood doesn't alter
// the trunk, which follows trunkCurl and trunkUp alone.
void elephantHead(cairo_t* cr, double cx, double cy, double s, const FaceStyle& st) {
    cairo_save(cr);
    if (st.tilt != 0) {
        // Shifts the origin to the head's centre and back, so the rotation turns the head in place
        // and all the code below can keep using cx and cy.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, st.tilt);
        cairo_translate(cr, -cx, -cy);
    }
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
        // The curl slides the tip between two points. At t = 0 it hangs at (cx + 0.15 s, cy + 1.25
        // s); at t = 1 it has swung out and up to (cx + 0.7 s, cy + 0.7 s).
        double ex = cx + s * (0.15 + 0.55 * t), ey = cy + s * (1.25 - 0.55 * t);
        cairo_move_to(cr, cx, cy + s * 0.2);
        // This branch replaces ex and ey as well as the curve, because the round tip below is
        // drawn at those coordinates and must land on the trunk's end.
        if (st.trunkUp) {
            // Down from the face, out to his left and up past the ear, the tip above the head.
            ex = cx + s * 1.05;
            ey = cy - s * 0.95;
            cairo_curve_to(cr, cx, cy + s * 1.0, cx + s * 0.5, cy + s * 1.35, cx + s * 0.95, cy + s * 0.8);
            cairo_curve_to(cr, cx + s * 1.3, cy + s * 0.35, cx + s * 1.25, cy - s * 0.4, ex, ey);
        } else {
            cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.9, cx + s * 0.1, cy + s * 1.3, ex, ey);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColor(cr, rim);
        // The outline comes from stroking the same path twice: 0.42 s wide in the rim colour, then
        // 0.34 s in skin, which leaves 0.04 s of rim on each side. The first stroke must preserve
        // the path for the second.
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
    // The flattening applies only while the arc is added. The path survives the restore, so the
    // outline is stroked with a round pen and has even width around the 0.92 s high ellipse.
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
    // The skull has just covered the top of the trunk, so this stretch is painted again without a
    // rim. It has the same 0.34 s width as the trunk's skin and runs to cy + 0.95 s, just past the
    // skull's lower edge at 0.92 s. The butt cap keeps it from bulging beyond either end.
    cairo_curve_to(cr, cx, cy + s * 0.5, cx - s * 0.05, cy + s * 0.8, cx - s * 0.03, cy + s * 0.95);
    setColor(cr, mix(skinTop, skinBottom, 0.45));
    cairo_set_line_width(cr, s * 0.34);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // wrinkles
        // The three creases fall at 0.5, 0.65 and 0.8 s below the centre. Each spans 0.24 s, so it
        // stays inside the 0.34 s wide trunk.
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
    // Eyes, brows and mouth carry the mood.
    const Mood mood = st.mood;
    double lx, rx, ey, er;
    elephantEyes(cx, cy, s, &lx, &rx, &ey, &er, st.eyeSpread);
    // Closed lids need st.pupils as well. When another frame supplies the pupils, the whites must
    // stay open for them even in Joy or Sleepy.
    const bool closed = st.pupils && (mood == Mood::Joy || mood == Mood::Sleepy);
    double lookX = st.lookX, lookY = st.lookY, pupilR = er * 0.5;
    // Moods override the requested look. Sad and Surprised keep 0.3 of the sideways part and fix
    // the vertical one, while Thinking ignores the caller's look and gazes up and to the left. The
    // comma joins both assignments under the one condition.
    if (mood == Mood::Sad) lookX *= 0.3, lookY = 0.7;
    if (mood == Mood::Thinking) lookX = -0.55, lookY = -0.8;
    if (mood == Mood::Surprised) pupilR = er * 0.36, lookX *= 0.3, lookY = 0;
    for (int side : {-1, 1}) {
        const double ex = side < 0 ? lx : rx;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (closed) {
            // Happy: lids bowed up like a smile; sleepy: lids down with a few lashes.
            const double bow = mood == Mood::Joy ? -er * 0.55 : er * 0.45;
            cairo_move_to(cr, ex - er * 0.7, ey);
            cairo_curve_to(cr, ex - er * 0.3, ey + bow, ex + er * 0.3, ey + bow, ex + er * 0.7, ey);
            setColor(cr, rim);
            cairo_set_line_width(cr, s * 0.06);
            cairo_stroke(cr);
            if (mood == Mood::Sleepy)
                for (int k = -1; k <= 1; ++k) {
                    // A cubic with both inner controls offset by bow reaches three quarters of
                    // that at its middle, hence the 0.75: it puts the root of the middle lash on
                    // the lid. The outer two lean away from it through the k factor below.
                    const double lxk = ex + k * er * 0.35, lyk = ey + bow * 0.75;
                    cairo_move_to(cr, lxk, lyk);
                    cairo_line_to(cr, lxk + k * er * 0.12, lyk + er * 0.28);
                    cairo_set_line_width(cr, s * 0.03);
                    cairo_stroke(cr);
                }
        } else {
            cairo_save(cr);
            cairo_translate(cr, ex, ey);
            // The narrowing by eyeWidth and the stretch for surprise apply to the white only. The
            // pupil is drawn after the restore and so stays round.
            cairo_scale(cr, st.eyeWidth, mood == Mood::Surprised ? 1.12 : 1.0);
            cairo_arc(cr, 0, 0, er, 0, 2 * M_PI);
            cairo_restore(cr);
            setColor(cr, pal::white);
            cairo_fill_preserve(cr);
            strokeWith(cr, rim, s * 0.03);
            cairo_new_path(cr);
            // A look of 1 shifts the pupil by 0.4 er. Looking straight up or down with the usual
            // radius of 0.5 er, it reaches 0.9 er and stays within the white's height.
            if (st.pupils) pupil(cr, ex + lookX * er * 0.4, ey + lookY * er * 0.4, pupilR);
        }
        // Brows: raised in surprise, inner ends up when sad, one up and one flat when thinking.
        double raise = 0, innerUp = 0;
        // raise lifts the whole brow; innerUp moves the end nearest the trunk, and a negative
        // value lowers it. Moods not listed, such as Happy, leave both at zero.
        if (mood == Mood::Surprised) raise = er * 0.35;
        if (mood == Mood::Sad) innerUp = er * 0.45;
        if (mood == Mood::Thinking)
            raise = side < 0 ? er * 0.35 : -er * 0.15, innerUp = side < 0 ? 0 : -er * 0.2;
        if (mood == Mood::Joy) raise = er * 0.15;
        // Multiplying by side mirrors the brow, so one curve serves both eyes and "inner" always
        // means towards the trunk.
        const double outerX = ex + side * er * 0.7, innerX = ex - side * er * 0.7;
        const double baseY = ey - er * 1.35 - raise;
        // Lifting the inner end also drops the outer one by 0.3 of the amount. For Sad, innerUp is
        // 0.45 er, so the inner end rises 0.45 er and the outer end sinks 0.135 er, giving the
        // slanted, worried brow.
        cairo_move_to(cr, innerX, baseY - innerUp);
        cairo_curve_to(cr, ex - side * er * 0.2, baseY - er * 0.3 - innerUp * 0.6, ex + side * er * 0.3,
                       baseY - er * 0.25, outerX, baseY + innerUp * 0.3);
        setColor(cr, rim);
        cairo_set_line_width(cr, s * 0.04);
        cairo_stroke(cr);
    }
    // The mouth shows on both sides of the trunk.
    if (st.smile) {
        for (int side : {-1, 1}) {
            // Each half starts 0.22 s from the middle, just clear of the trunk, whose half width
            // is 0.17 s.
            const double x0 = cx + side * s * 0.22, x1 = cx + side * s * 0.48, y = cy + s * 0.42;
            double depth = s * 0.11;  // how far the middle dips: a smile
            if (mood == Mood::Joy) depth = s * 0.17;
            if (mood == Mood::Sad) depth = -s * 0.08;
            if (mood == Mood::Thinking) depth = side < 0 ? s * 0.02 : s * 0.06;
            if (mood == Mood::Sleepy) depth = s * 0.06;
            if (mood == Mood::Surprised) {
                // A surprised mouth is a single open oval beside the trunk, so only the right-hand
                // pass draws it. The continue skips the curved line on both passes.
                if (side > 0) {
                    cairo_save(cr);
                    cairo_translate(cr, cx + s * 0.36, y + s * 0.06);
                    cairo_scale(cr, 0.8, 1.0);
                    cairo_arc(cr, 0, 0, s * 0.08, 0, 2 * M_PI);
                    cairo_restore(cr);
                    setColor(cr, darker(pal::pink, 0.45));
                    cairo_fill_preserve(cr);
                    strokeWith(cr, rim, s * 0.03);
                    cairo_new_path(cr);
                }
                continue;
            }
            // A negative depth turns the smile over. For Sad it is -0.08 s: the inner end starts
            // 0.08 s below y, the control points lie above y, and the outer end returns to y,
            // which makes an arch.
            cairo_move_to(cr, x0, y + (depth < 0 ? -depth : 0));
            cairo_curve_to(cr, x0 + side * s * 0.08, y + depth * 1.2, x1 - side * s * 0.06, y + depth * 1.1,
                           x1, y - (depth < 0 ? 0 : s * 0.0));
            setColor(cr, rim);
            cairo_set_line_width(cr, s * (mood == Mood::Joy ? 0.05 : 0.04));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    if (mood == Mood::Sad) {
        // A tear under the right eye.
        const double tx = rx + er * 0.55, ty = ey + er * 1.05;
        // The drop starts and ends at its pointed top, 0.6 er below the eye's centre, and its
        // round bottom lies at 1.35 er. The gradient below uses the same two heights, so its
        // colours span exactly the drop.
        cairo_move_to(cr, tx, ty - er * 0.45);
        cairo_curve_to(cr, tx + er * 0.3, ty, tx + er * 0.25, ty + er * 0.3, tx, ty + er * 0.3);
        cairo_curve_to(cr, tx - er * 0.25, ty + er * 0.3, tx - er * 0.3, ty, tx, ty - er * 0.45);
        cairo_close_path(cr);
        fillVertical(cr, ty - er * 0.45, ty + er * 0.3, rgb(200, 240, 255), rgb(80, 170, 240));
        strokeWith(cr, rgb(40, 110, 190), s * 0.015);
        cairo_new_path(cr);
    }
    // Top highlight.
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.25, cy - s * 0.6);
    cairo_scale(cr, 1.0, 0.45);
    cairo_arc(cr, 0, 0, s * 0.35, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, pal::white, 0.25);
    cairo_fill(cr);
    // Matches the save at the top of the function, so the tilt and the line cap and width set
    // along the way don't reach the caller's later drawing.
    cairo_restore(cr);
}

namespace {
// The trunk's cross-section from its upper edge (0) to its lower edge (1): dark rim, a light band
// near the top, shading towards the bottom, dark rim. Shared by the straight band and the curves.
void addTrunkStops(cairo_pattern_t* p) {
    const Rgb top = lighter(skinTop, 0.3), bottom = darker(skinBottom, 0.1);
    // Takes the skin colour at depth u between the light top and the dark bottom, then optionally
    // blends in white for the shiny band.
    auto at = [&](double u, double whiten = 0) {
        Rgb c = mix(mix(top, bottom, u), pal::white, whiten);
        cairo_pattern_add_color_stop_rgb(p, u, c.r, c.g, c.b);
    };
    auto rimAt = [&](double u) { cairo_pattern_add_color_stop_rgb(p, u, rim.r, rim.g, rim.b); };
    // Close pairs of stops make the edges crisp. The rim is solid from 0 to 0.07 and the skin
    // begins at 0.085, so on a trunk 100 units thick the dark edge is 7 units wide and blends over
    // 1.5. The lower edge mirrors this from 0.915 to 0.93.
    rimAt(0);
    rimAt(0.07);
    at(0.085);
    at(0.13);
    at(0.15, 0.3);
    at(0.25, 0.3);
    at(0.27);
    at(0.915);
    rimAt(0.93);
    rimAt(1);
}
}  // namespace

// Fills the stretch with a gradient running straight down across its thickness, then adds the
// rings. x0 has to be the left end, as the rings are stepped from x1 down to x0.
void trunkBand(cairo_t* cr, double x0, double x1, double cy, double thick) {
    const double top = cy - thick / 2, bottom = cy + thick / 2;
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, top, x1 - x0, thick);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    addTrunkStops(p);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so only the one from the create
    // call is released here.
    cairo_pattern_destroy(p);
    // Wrinkle rings every little while along the trunk.
    const double step = thick * 0.55;
    // Rings are counted from the right end. With x0 = 0, x1 = 200 and thick = 100 the step is 55
    // and they fall at 167, 112, 57 and 2.
    for (double x = x1 - step * 0.6; x > x0; x -= step) {
        cairo_move_to(cr, x, top + thick * 0.12);
        cairo_curve_to(cr, x - thick * 0.1, cy - thick * 0.1, x - thick * 0.1, cy + thick * 0.1, x,
                       bottom - thick * 0.12);
        setColor(cr, rim, 0.45);
        cairo_set_line_width(cr, thick * 0.04);
        cairo_stroke(cr);
    }
}

// Cuts the curve into short slices, shades each one across its width, then lays wrinkles and the
// tip on top. bz needs at least one whole segment of four points, because the tip is built from
// the last sample.
void trunkCurve(cairo_t* cr, const std::vector<Point>& bz, double thick0, double thick1, double nostrils) {
    // Sample the centre line with its direction.
    struct Sample {
        // p is a point on the centre line, t the unit direction of travel there, and r half the
        // trunk's thickness, filled in by a second pass once the number of samples is known.
        Point p, t;
        double r;
    };
    std::vector<Sample> line;
    // Neighbouring segments share a point, so each one after the first skips its first sample; a
    // repeated point would make a slice of no length. Two segments give 49 + 48 = 97 samples.
    const int segments = static_cast<int>((bz.size() - 1) / 3), perSegment = 48;
    for (int s = 0; s < segments; ++s)
        for (int i = (s == 0 ? 0 : 1); i <= perSegment; ++i) {
            const double u = double(i) / perSegment, v = 1 - u;
            const Point &a = bz[3 * s], &b = bz[3 * s + 1], &c = bz[3 * s + 2], &d = bz[3 * s + 3];
            Point p{v * v * v * a.x + 3 * v * v * u * b.x + 3 * v * u * u * c.x + u * u * u * d.x,
                    v * v * v * a.y + 3 * v * v * u * b.y + 3 * v * u * u * c.y + u * u * u * d.y};
            // The derivative of the cubic above. Only its direction matters, so its length is
            // divided out next.
            Point t{3 * v * v * (b.x - a.x) + 6 * v * u * (c.x - b.x) + 3 * u * u * (d.x - c.x),
                    3 * v * v * (b.y - a.y) + 6 * v * u * (c.y - b.y) + 3 * u * u * (d.y - c.y)};
            // The lower bound avoids a division by zero where the derivative vanishes, as it does
            // at an end whose control point coincides with it. The direction is then zero and the
            // slice has no width there, so control points should stay apart from their ends.
            const double len = std::max(1e-9, std::hypot(t.x, t.y));
            line.push_back({p, {t.x / len, t.y / len}, 0});
        }
    for (size_t i = 0; i < line.size(); ++i) {
        const double f = double(i) / (line.size() - 1);
        // The power of 0.8 makes the trunk thin faster near its start. Going from 100 to 50, the
        // middle sample has 0.5^0.8 = 0.574 of the change, so it is about 71 thick instead of 75.
        // Progress is measured in samples, not in distance along the curve.
        line[i].r = (thick0 + (thick1 - thick0) * std::pow(f, 0.8)) / 2;
    }
    // Each slice is a quad shaded across by the band's cross-section; slices overlap a little so
    // no hairline shows between them.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Sample &a = line[i], &b = line[i + 1];
        auto up = [](const Sample& s, double k) {
            // Steps sideways from the centre line by k radii. For a trunk heading right, t = (1,
            // 0) and k = 1 gives the upper edge, which lines up with trunkBand; the lit side then
            // follows the trunk as it turns.
            return Point{s.p.x + s.t.y * s.r * k, s.p.y - s.t.x * s.r * k};
        };
        // Converts 1.5 device pixels into user units, so the overlap still hides the antialiased
        // joins when the picture is drawn at another scale. It never falls below 0.6 units.
        double dx = 1.5, dy = 0;
        cairo_device_to_user_distance(cr, &dx, &dy);
        const double grow = std::max(0.6, std::hypot(dx, dy));
        Point a0 = up(a, 1), a1 = up(a, -1), b0 = up(b, 1), b1 = up(b, -1);
        // Only the far edge is pushed forward, so the next slice paints over the excess and the
        // shading stays continuous.
        Point ext{b.t.x * grow, b.t.y * grow};
        cairo_new_path(cr);
        cairo_move_to(cr, a0.x, a0.y);
        cairo_line_to(cr, b0.x + ext.x, b0.y + ext.y);
        cairo_line_to(cr, b1.x + ext.x, b1.y + ext.y);
        cairo_line_to(cr, a1.x, a1.y);
        cairo_close_path(cr);
        const Point m0 = up(a, 1), m1 = up(a, -1);
        // The gradient runs from edge to edge at this slice's own width, so rim and highlight
        // shrink in proportion as the trunk tapers.
        cairo_pattern_t* p = cairo_pattern_create_linear(m0.x, m0.y, m1.x, m1.y);
        addTrunkStops(p);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Wrinkles across the curve, as on the band.
    double walked = 0;
    const double step = thick0 * 0.55;
    // Stops four samples short of the end to keep wrinkles off the last slices before the tip. The
    // spacing is measured along the curve from the starting thickness and doesn't shrink with the
    // taper.
    for (size_t i = 1; i + 4 < line.size(); ++i) {
        walked += std::hypot(line[i].p.x - line[i - 1].p.x, line[i].p.y - line[i - 1].p.y);
        if (walked < step) continue;
        walked = 0;
        const Sample& s = line[i];
        const Point n{s.t.y, -s.t.x};
        // These are the band's proportions in terms of the radius: 0.76 r leaves the same inset of
        // 0.12 of the thickness at each edge, and 0.2 r equals its bow of 0.1. The bow points back
        // towards the start, as on the band.
        const double r = s.r * 0.76, bow = s.r * 0.2;
        cairo_move_to(cr, s.p.x + n.x * r, s.p.y + n.y * r);
        cairo_curve_to(cr, s.p.x + n.x * r * 0.3 - s.t.x * bow, s.p.y + n.y * r * 0.3 - s.t.y * bow,
                       s.p.x - n.x * r * 0.3 - s.t.x * bow, s.p.y - n.y * r * 0.3 - s.t.y * bow,
                       s.p.x - n.x * r, s.p.y - n.y * r);
        setColor(cr, rim, 0.45);
        cairo_set_line_width(cr, thick0 * 0.04);
        cairo_stroke(cr);
    }
    // The tip: a rounded, slightly flared end with the two nostrils on its face.
    const Sample& e = line.back();
    // Turning by the final direction makes +x point out of the trunk, so the tip below is drawn as
    // if the trunk ended heading right.
    const double r = e.r * 1.08, angle = std::atan2(e.t.y, e.t.x);
    cairo_save(cr);
    cairo_translate(cr, e.p.x, e.p.y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    // The cap begins 0.6 r behind the end, overlapping the last slices, and bulges about 0.32 r
    // past it. Its gradient runs across the trunk with the same stops, so the rims line up.
    cairo_move_to(cr, -r * 0.6, -r);
    cairo_curve_to(cr, r * 0.55, -r * 1.02, r * 0.7, r * 1.02, -r * 0.6, r);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -r, 0, r);
    addTrunkStops(p);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, r * 0.22, 0);
    cairo_scale(cr, 0.3, 1.0);
    cairo_arc(cr, 0, 0, r * 0.78, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, mix(pal::pink, rim, 0.55));
    cairo_fill_preserve(cr);
    strokeWith(cr, rim, r * 0.1);
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, r * 0.24, side * r * 0.3);
        cairo_scale(cr, 0.55, 1.0);
        // The opening grows with nostrils: 0.12 r at 0 and 0.2 r at 1. The centres lie 0.3 r
        // either side of the middle, so the two would touch at 2.25.
        cairo_arc(cr, 0, 0, r * (0.12 + 0.08 * nostrils), 0, 2 * M_PI);
        cairo_restore(cr);
        setColor(cr, pal::ink);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The order hides the joins: the torso covers the tops of the legs, the arms lie over the torso,
// and the head comes last over the torso's top. s is the head's radius, the same value that is
// handed on to elephantHead.
void elephantBody(cairo_t* cr, double cx, double cy, double s, bool waving, const FaceStyle& face) {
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
            // Cairo's angles run clockwise on screen, so pi to 2 pi is the upper half of the
            // circle. Filling closes it along the diameter and gives a toenail with a flat base.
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
        // Only the arm on the right of the picture waves. Its hand moves from 1.75 s below the
        // head's centre to 0.55 s, above the shoulder at 1.15 s, and further out.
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
    elephantHead(cr, cx, cy, s, face);
}

}  // namespace art
