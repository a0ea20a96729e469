// Drawings over a picture's tile: a clock's dial, small pictures of things and shapes, a drag
// maze's walls, and the pointing hand of the teaching skeletons. All in the tile's space,
// (0, 0)..(w, h), y down.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Content.h"

namespace content {
namespace {

// Draws small named pictures, maze walls and a pointing hand with cairo. Control enters through
// the four functions at the end; drawDrawing picks a picture by its name, and that picture adds
// shapes to the cairo context's current path and paints them back to front, so later shapes cover
// the joints of earlier ones. The context is the shared state: path helpers leave their path for
// the next paint call, which uses it up. Here the path is filled, kept, and stroked in the same
// colour at 45% brightness, with the line width the caller has set.
void fill(cairo_t* cr, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, r * 0.45, g * 0.45, b * 0.45);
    cairo_stroke(cr);
}

// Adds an ellipse to the path without painting it. The scale is undone before anyone strokes, so
// the pen stays round and the outline equally thick all the way. The new sub-path keeps cairo from
// joining the arc to an earlier point. A radius of 0 would make the matrix singular and put the
// context into an error state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Adds a closed triangle to the path for the caller to paint; closing it gives the last corner a
// proper join instead of two line ends.
void triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
}

// Centres the ink of the text, not its advance or baseline, by taking off the bearings: with x 50,
// a width of 20 and a bearing of 2 the pen starts at 38, and the ink covers 40 to 60. It paints in
// whatever source colour is current.
void centredText(cairo_t* cr, const std::string& text, double x, double y, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
    cairo_show_text(cr, text.c_str());
}

// Makes the whole tile transparent, for a drawing that stands on no ground.
void clearTile(cairo_t* cr) {
    cairo_save(cr);
    // The SOURCE operator replaces pixels, alpha included; with the usual OVER a fully transparent
    // paint would change nothing. The paint fills the whole clip area, so whatever was drawn there
    // earlier is gone and this has to come first.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A round face with the hours 1 to 12 and a tick for every minute, on a transparent ground.
void dial(cairo_t* cr, double w, double h, const Rgba& c) {
    // The rim's line is 0.06 r wide and centred at 0.97 r, so its outer edge falls on r, 2 units
    // inside the shorter side. Where the line is held at its least width of 2, it goes past r by
    // less than 1 and still fits.
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2;
    clearTile(cr);
    cairo_set_line_width(cr, std::max(2.0, r * 0.06));
    ellipse(cr, cx, cy, r - r * 0.03, r - r * 0.03);
    fill(cr, c.r, c.g, c.b);
    // The white face stops at 0.86 r, which leaves a coloured band round it as the clock's frame.
    ellipse(cr, cx, cy, r * 0.86, r * 0.86);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    for (int minute = 0; minute < 60; ++minute) {
        // Each minute is 6 degrees. Sine for x and minus cosine for y put 0 at the top and run
        // clockwise, as y points down: minute 15 gives (cx + 0.84 r, cy), the right side. Every
        // fifth tick reaches in to 0.72 r, the others to 0.79 r.
        const double a = minute * M_PI / 30, long_ = minute % 5 == 0 ? 0.12 : 0.05;
        cairo_set_line_width(cr, minute % 5 == 0 ? std::max(1.5, r * 0.03) : 1.0);
        cairo_move_to(cr, cx + std::sin(a) * r * 0.84, cy - std::cos(a) * r * 0.84);
        cairo_line_to(cr, cx + std::sin(a) * r * (0.84 - long_), cy - std::cos(a) * r * (0.84 - long_));
        cairo_stroke(cr);
    }
    for (int hour = 1; hour <= 12; ++hour) {
        // An hour is 30 degrees, so 3 lands on the right and 12, a full turn, at the top. The
        // numbers stand at 0.6 r, inside the ticks, and take the dark colour set before them.
        const double a = hour * M_PI / 6;
        centredText(cr, std::to_string(hour), cx + std::sin(a) * r * 0.6, cy - std::cos(a) * r * 0.6,
                    r * 0.22);
    }
}

void apple(cairo_t* cr, double w, double h) {
    // Sizes are fractions of the shorter side, here and in the pictures below, so a wide or tall
    // tile doesn't stretch the shapes.
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.02);
    ellipse(cr, w * 0.5, h * 0.55, s * 0.32, s * 0.3);
    fill(cr, 0.85, 0.15, 0.15);
    // The stalk ends 0.26 s above the apple's middle while the body reaches up 0.3 s, so the two
    // overlap and no gap shows.
    cairo_rectangle(cr, w * 0.49, h * 0.55 - s * 0.4, s * 0.03, s * 0.14);
    fill(cr, 0.45, 0.28, 0.1);
    ellipse(cr, w * 0.5 + s * 0.1, h * 0.55 - s * 0.33, s * 0.09, s * 0.045);
    fill(cr, 0.3, 0.7, 0.25);
}

void sun(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.035);
    // The rays are stroked in a colour of their own before the disc; they start at 0.3 s and the
    // disc ends near 0.25 s with its outline, which leaves a ring of ground between them.
    cairo_set_source_rgb(cr, 0.95, 0.6, 0.05);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3);
        cairo_line_to(cr, cx + std::cos(a) * s * 0.44, cy + std::sin(a) * s * 0.44);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, s * 0.02);
    ellipse(cr, cx, cy, s * 0.24, s * 0.24);
    fill(cr, 1.0, 0.85, 0.15);
}

void fish(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w * 0.45, cy = h / 2;
    cairo_set_line_width(cr, s * 0.02);
    // The tail goes first: its point lies 0.25 s right of the middle, inside the body's 0.32 s, so
    // the body covers the joint. The middle is at 0.45 w because the tail reaches further right
    // than the head does left.
    triangle(cr, cx + s * 0.25, cy, cx + s * 0.45, cy - s * 0.18, cx + s * 0.45, cy + s * 0.18);
    fill(cr, 0.2, 0.55, 0.9);
    ellipse(cr, cx, cy, s * 0.32, s * 0.18);
    fill(cr, 0.3, 0.65, 0.95);
    ellipse(cr, cx - s * 0.18, cy - s * 0.04, s * 0.035, s * 0.035);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

void tree(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.02);
    cairo_rectangle(cr, w * 0.5 - s * 0.06, h * 0.5, s * 0.12, s * 0.38);
    fill(cr, 0.5, 0.32, 0.15);
    // The crown reaches 0.16 s below the trunk's top and is painted after it, so the trunk seems
    // to come out from under the leaves.
    ellipse(cr, w * 0.5, h * 0.5 - s * 0.12, s * 0.3, s * 0.28);
    fill(cr, 0.25, 0.65, 0.25);
}

void bird(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h * 0.52;
    cairo_set_line_width(cr, s * 0.02);
    ellipse(cr, cx, cy, s * 0.3, s * 0.22);
    fill(cr, 0.95, 0.75, 0.2);
    // The head overlaps the body and is painted over it in the same colour. The beak, the wing and
    // the eye follow, each on top of what it belongs to.
    ellipse(cr, cx + s * 0.22, cy - s * 0.2, s * 0.14, s * 0.14);
    fill(cr, 0.95, 0.75, 0.2);
    triangle(cr, cx + s * 0.35, cy - s * 0.23, cx + s * 0.47, cy - s * 0.18, cx + s * 0.35, cy - s * 0.13);
    fill(cr, 0.95, 0.45, 0.1);
    triangle(cr, cx - s * 0.15, cy - s * 0.05, cx + s * 0.12, cy - s * 0.02, cx - s * 0.05, cy + s * 0.14);
    fill(cr, 0.85, 0.6, 0.1);
    ellipse(cr, cx + s * 0.25, cy - s * 0.23, s * 0.025, s * 0.025);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

// A face with two ears: pointed for a cat, hanging for a dog.
void animalFace(cairo_t* cr, double w, double h, bool cat) {
    const double s = std::min(w, h), cx = w / 2, cy = h * 0.55;
    const double r = cat ? 0.85 : 0.6, g = cat ? 0.55 : 0.42, b = cat ? 0.2 : 0.25;
    cairo_set_line_width(cr, s * 0.02);
    // A cat's ears are painted before the face, which hides their bases. A dog's are painted after
    // it, further down, so they hang over the cheeks.
    if (cat) {
        triangle(cr, cx - s * 0.3, cy - s * 0.1, cx - s * 0.25, cy - s * 0.42, cx - s * 0.05, cy - s * 0.25);
        fill(cr, r, g, b);
        triangle(cr, cx + s * 0.3, cy - s * 0.1, cx + s * 0.25, cy - s * 0.42, cx + s * 0.05, cy - s * 0.25);
        fill(cr, r, g, b);
    }
    ellipse(cr, cx, cy, s * 0.3, s * 0.27);
    fill(cr, r, g, b);
    if (!cat) {
        ellipse(cr, cx - s * 0.3, cy, s * 0.09, s * 0.2);
        fill(cr, r * 0.7, g * 0.7, b * 0.7);
        ellipse(cr, cx + s * 0.3, cy, s * 0.09, s * 0.2);
        fill(cr, r * 0.7, g * 0.7, b * 0.7);
    }
    // Both eyes and the nose go into one path and are filled at once. They stay separate because
    // each ellipse starts a sub-path of its own.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    ellipse(cr, cx - s * 0.11, cy - s * 0.06, s * 0.035, s * 0.035);
    ellipse(cr, cx + s * 0.11, cy - s * 0.06, s * 0.035, s * 0.035);
    ellipse(cr, cx, cy + s * 0.06, s * 0.045, s * 0.03);
    cairo_fill(cr);
    if (cat) {
        // Three whiskers on each side leave one point and fan out, their ends 0.06 s apart; `side`
        // mirrors them. They keep the dark colour of the eyes.
        cairo_set_line_width(cr, s * 0.01);
        for (int side : {-1, 1})
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, cx + side * s * 0.08, cy + s * 0.09);
                cairo_line_to(cr, cx + side * s * 0.33, cy + s * 0.09 + k * s * 0.06);
                cairo_stroke(cr);
            }
    }
}

// A round dot in the colour on a transparent ground, for a game to tint.
void dot(cairo_t* cr, double w, double h, const Rgba& c) {
    // The outline is 0.08 r wide round a disc of 0.92 r, so it ends at 0.96 r, inside the tile,
    // unless the line is held at its least width of 1. The colour's alpha is not used: the dot is
    // opaque.
    const double r = std::min(w, h) / 2;
    clearTile(cr);
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    ellipse(cr, w / 2, h / 2, r * 0.92, r * 0.92);
    fill(cr, c.r, c.g, c.b);
}

// Plain shapes in colours of their own, as a shape puzzle's pieces are.
void circle(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.03);
    ellipse(cr, w / 2, h / 2, s * 0.4, s * 0.4);
    fill(cr, 0.9, 0.35, 0.35);
}

void square(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.03);
    cairo_rectangle(cr, w / 2 - s * 0.36, h / 2 - s * 0.36, s * 0.72, s * 0.72);
    fill(cr, 0.3, 0.55, 0.9);
}

void triangleShape(cairo_t* cr, double w, double h) {
    // The point is 0.4 s above the middle and the base 0.34 s below it, with the base 0.84 s wide.
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.03);
    triangle(cr, w / 2, h / 2 - s * 0.4, w / 2 + s * 0.42, h / 2 + s * 0.34, w / 2 - s * 0.42, h / 2 + s * 0.34);
    fill(cr, 0.35, 0.7, 0.35);
}

void star(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h * 0.53;
    cairo_set_line_width(cr, s * 0.03);
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart from the top, alternate between the outer radius 0.45 s
        // and the inner 0.19 s, which gives five points. The lowest points are only about 0.36 s
        // below the middle, so the star's middle sits a little low, at 0.53 h.
        const double a = i * M_PI / 5, r = i % 2 == 0 ? s * 0.45 : s * 0.19;
        const double x = cx + std::sin(a) * r, y = cy - std::cos(a) * r;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fill(cr, 1.0, 0.78, 0.1);
}

// A crescent: a round face with a bite of a second circle taken out of its right side.
void moon(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2, r = s * 0.4;
    // The moon is built in a group of its own, because the CLEAR below erases whatever it covers:
    // painted directly, it would cut a hole in the tile too.
    cairo_push_group(cr);
    ellipse(cr, cx - s * 0.04, cy, r, r);
    cairo_set_source_rgb(cr, 0.55, 0.45, 0.1);
    cairo_fill(cr);
    // A disc smaller by 0.03 s on top of the dark one leaves a dark rim of that width. The bite
    // then cuts through both, so the inner curve of the crescent has no rim.
    ellipse(cr, cx - s * 0.04, cy, r - s * 0.03, r - s * 0.03);
    cairo_set_source_rgb(cr, 1.0, 0.93, 0.45);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    ellipse(cr, cx + s * 0.16, cy - s * 0.08, r * 0.85, r * 0.85);
    cairo_fill(cr);
    // Ending the group also restores the state saved when it began, so the paint that follows uses
    // the former operator and not CLEAR.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void cup(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w * 0.45, cy = h / 2;
    // The handle is a thick hoop whose middle lies close to the cup's right wall. The cup is
    // painted after it and covers the inner half, so only the outer loop shows.
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_source_rgb(cr, 0.2, 0.4, 0.75);
    ellipse(cr, cx + s * 0.27, cy - s * 0.02, s * 0.13, s * 0.14);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.025);
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.3);
    cairo_close_path(cr);
    fill(cr, 0.35, 0.6, 0.95);
}

void leaf(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.025);
    cairo_move_to(cr, cx - s * 0.38, cy + s * 0.3);
    // Two curves make the outline: this one runs over the upper side from the stalk end to the
    // tip, the next one returns along the lower side.
    cairo_curve_to(cr, cx - s * 0.4, cy - s * 0.2, cx + s * 0.1, cy - s * 0.42, cx + s * 0.4, cy - s * 0.36);
    cairo_curve_to(cr, cx + s * 0.42, cy, cx + s * 0.1, cy + s * 0.4, cx - s * 0.38, cy + s * 0.3);
    cairo_close_path(cr);
    fill(cr, 0.3, 0.68, 0.3);
    cairo_set_source_rgb(cr, 0.15, 0.4, 0.15);
    // The vein is painted over the leaf and starts outside it, at the lower left, so that its
    // first part looks like the stalk. It ends before the tip.
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.36);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.28);
    cairo_stroke(cr);
}

void cloud(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h * 0.55;
    // Adds the cloud's three round parts and a flat bottom to the path. All four turn the same
    // way, so under cairo's default winding rule their overlaps are filled as one shape.
    auto puffs = [&] {
        ellipse(cr, cx - s * 0.22, cy + s * 0.04, s * 0.18, s * 0.16);
        ellipse(cr, cx, cy - s * 0.08, s * 0.22, s * 0.22);
        ellipse(cr, cx + s * 0.22, cy + s * 0.02, s * 0.18, s * 0.17);
        cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.02, s * 0.44, s * 0.18);
    };
    // The path is built twice because the stroke uses it up. The stroke draws the inner edges of
    // the parts as well; the light fill after it covers those and the inner half of the line,
    // which leaves only the outer 0.025 s as an outline round the whole cloud.
    puffs();
    cairo_set_source_rgb(cr, 0.45, 0.55, 0.7);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    puffs();
    cairo_set_source_rgb(cr, 0.97, 0.98, 1.0);
    cairo_fill(cr);
}

void house(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.025);
    cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.05, s * 0.6, s * 0.4);
    fill(cr, 0.95, 0.8, 0.55);
    // The roof's base is 0.02 s below the top of the walls and wider than they are, so it covers
    // their upper edge. The door goes last and ends level with the bottom of the walls.
    triangle(cr, cx - s * 0.4, cy - s * 0.03, cx, cy - s * 0.42, cx + s * 0.4, cy - s * 0.03);
    fill(cr, 0.8, 0.25, 0.2);
    cairo_rectangle(cr, cx - s * 0.07, cy + s * 0.13, s * 0.14, s * 0.22);
    fill(cr, 0.55, 0.35, 0.18);
}

void boat(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.025);
    // The sail's upright edge lies on the mast's right side; the mast is painted over that edge,
    // and the hull comes last.
    triangle(cr, cx + s * 0.02, cy - s * 0.4, cx + s * 0.02, cy + s * 0.12, cx + s * 0.34, cy + s * 0.12);
    fill(cr, 0.98, 0.98, 0.95);
    cairo_rectangle(cr, cx - s * 0.02, cy - s * 0.4, s * 0.04, s * 0.52);
    fill(cr, 0.5, 0.32, 0.15);
    cairo_move_to(cr, cx - s * 0.42, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.34);
    cairo_close_path(cr);
    fill(cr, 0.75, 0.3, 0.2);
}

// The steps of short stories: a plant growing, a hen's egg hatching, a snowman's winter, a
// school day's book.
void stem(cairo_t* cr, double w, double h, double s, double top, int leaves) {
    // `top` is a y coordinate in the tile, not a length. The foot ends at 0.22 s below the middle,
    // 0.02 s under the top of the ground, so callers paint the ground afterwards to bury it.
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_source_rgb(cr, 0.25, 0.6, 0.2);
    cairo_move_to(cr, w / 2, h * 0.5 + s * 0.22);
    cairo_line_to(cr, w / 2, top);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.02);
    for (int k = 0; k < leaves; ++k) {
        // Leaves come in pairs: even k goes left and odd k right, and k / 2 in whole numbers gives
        // both the same height. With four leaves, 0 and 1 are 0.1 s below the middle and 2 and 3
        // are 0.04 s above it.
        const double side = k % 2 == 0 ? -1 : 1, y = h * 0.5 + s * (0.1 - 0.14 * (k / 2));
        ellipse(cr, w / 2 + side * s * 0.12, y, s * 0.12, s * 0.05);
        fill(cr, 0.35, 0.72, 0.3);
    }
}

// The soil's top is 0.2 s below the middle of the tile. The plants' feet and the resting seed are
// placed by that height, so moving it means moving them too.
void ground(cairo_t* cr, double w, double h, double s) {
    cairo_set_line_width(cr, s * 0.02);
    cairo_rectangle(cr, w / 2 - s * 0.42, h / 2 + s * 0.2, s * 0.84, s * 0.26);
    fill(cr, 0.55, 0.36, 0.2);
}

void seed(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    // Here the ground comes first, unlike in the growing plants: the seed lies on top of it, its
    // lowest point just at the soil's surface (0.1 s + 0.1 s).
    ground(cr, w, h, s);
    cairo_set_line_width(cr, s * 0.02);
    ellipse(cr, w / 2, h / 2 + s * 0.1, s * 0.16, s * 0.1);
    fill(cr, 0.95, 0.8, 0.45);
}

void sprout(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    // The stem ends only a little above its two leaves; the ground follows, to hide its foot.
    stem(cr, w, h, s, h / 2 + s * 0.05, 2);
    ground(cr, w, h, s);
}

void bud(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    stem(cr, w, h, s, h / 2 - s * 0.18, 4);
    ground(cr, w, h, s);
    cairo_set_line_width(cr, s * 0.02);
    // The bud spans 0.11 s to 0.37 s above the middle, so it covers the end of the stem at 0.18 s.
    ellipse(cr, w / 2, h / 2 - s * 0.24, s * 0.08, s * 0.13);
    fill(cr, 0.95, 0.45, 0.6);
}

void flower(cairo_t* cr, double w, double h) {
    // `cy` is both the blossom's middle and the stem's top, so the two stay joined when it is
    // changed.
    const double s = std::min(w, h), cx = w / 2, cy = h / 2 - s * 0.2;
    stem(cr, w, h, s, cy, 4);
    ground(cr, w, h, s);
    cairo_set_line_width(cr, s * 0.02);
    // Six petals, 60 degrees apart at 0.13 s from the middle, have neighbours 0.13 s apart; with a
    // radius of 0.09 s they overlap, and each is painted over the one before. The yellow middle
    // comes last and hides their inner ends and the stem's.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        ellipse(cr, cx + std::cos(a) * s * 0.13, cy + std::sin(a) * s * 0.13, s * 0.09, s * 0.09);
        fill(cr, 0.95, 0.4, 0.6);
    }
    ellipse(cr, cx, cy, s * 0.08, s * 0.08);
    fill(cr, 1.0, 0.85, 0.2);
}

// The shell that egg and crack share. The outline takes the line width set by the caller, so that
// must be set first.
void eggShape(cairo_t* cr, double cx, double cy, double s) {
    ellipse(cr, cx, cy, s * 0.24, s * 0.32);
    fill(cr, 0.98, 0.95, 0.85);
}

void egg(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h);
    cairo_set_line_width(cr, s * 0.025);
    eggShape(cr, w / 2, h / 2 + s * 0.04, s);
}

void crack(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2 + s * 0.04;
    cairo_set_line_width(cr, s * 0.025);
    eggShape(cr, cx, cy, s);
    // A chick's head out of the top, above a zigzag crack round the shell.
    ellipse(cr, cx, cy - s * 0.16, s * 0.15, s * 0.14);
    fill(cr, 1.0, 0.85, 0.2);
    ellipse(cr, cx + s * 0.05, cy - s * 0.19, s * 0.02, s * 0.02);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
    triangle(cr, cx + s * 0.12, cy - s * 0.18, cx + s * 0.22, cy - s * 0.14, cx + s * 0.12, cy - s * 0.1);
    fill(cr, 0.95, 0.5, 0.1);
    cairo_set_source_rgb(cr, 0.25, 0.2, 0.15);
    // The zigzag starts at the shell's left edge and takes six steps of 0.08 s, 0.48 s in all,
    // just the egg's width. Odd steps go up and even ones down: k = 1 is 0.08 s above the egg's
    // middle, k = 2 is 0.04 s below it.
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.02);
    for (int k = 1; k <= 6; ++k)
        cairo_line_to(cr, cx - s * 0.24 + k * s * 0.08, cy - s * 0.02 + (k % 2 ? -1 : 1) * s * 0.06);
    cairo_stroke(cr);
}

// A small bird standing: a chick's round yellow body, or a hen's white one with a red comb.
void fowl(cairo_t* cr, double w, double h, bool hen) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2 + s * 0.08;
    // `k` shrinks the body, head and beak of a chick to 0.7 of the hen's. The feet and the size of
    // the eye don't follow it, so both birds stand at the same height.
    const double r = hen ? 0.97 : 1.0, g = hen ? 0.95 : 0.85, b = hen ? 0.9 : 0.2, k = hen ? 1.0 : 0.7;
    cairo_set_line_width(cr, s * 0.02);
    cairo_set_source_rgb(cr, 0.95, 0.5, 0.1);
    // The legs begin just inside the body's lower edge, which also moves with `k`; the body is
    // painted later and covers their upper ends.
    cairo_move_to(cr, cx - s * 0.06, cy + s * 0.2 * k);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.36);
    cairo_move_to(cr, cx + s * 0.06, cy + s * 0.2 * k);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.36);
    cairo_stroke(cr);
    if (hen) {
        triangle(cr, cx - s * 0.2, cy - s * 0.05, cx - s * 0.42, cy - s * 0.25, cx - s * 0.36, cy + s * 0.05);
        fill(cr, r, g, b);
    }
    ellipse(cr, cx, cy, s * 0.26 * k, s * 0.22 * k);
    fill(cr, r, g, b);
    const double hx = cx + s * 0.2 * k, hy = cy - s * 0.24 * k;
    // The comb goes before the head, which hides its lower part and leaves only the top edge
    // showing.
    if (hen) {
        ellipse(cr, hx, hy - s * 0.12, s * 0.06, s * 0.05);
        fill(cr, 0.9, 0.15, 0.15);
    }
    ellipse(cr, hx, hy, s * 0.12 * k, s * 0.12 * k);
    fill(cr, r, g, b);
    triangle(cr, hx + s * 0.1 * k, hy - s * 0.03, hx + s * 0.2 * k, hy, hx + s * 0.1 * k, hy + s * 0.04);
    fill(cr, 0.95, 0.5, 0.1);
    ellipse(cr, hx + s * 0.03, hy - s * 0.03, s * 0.02, s * 0.02);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_fill(cr);
}

// Three lines through the middle, 60 degrees apart, make six arms. Colour and line width are the
// caller's.
void flake(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 3; ++i) {
        const double a = i * M_PI / 3;
        cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
        cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
    }
    cairo_stroke(cr);
}

void snowflakes(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.025);
    cairo_set_source_rgb(cr, 0.3, 0.5, 0.85);
    // Each row is a flake's x and y from the tile's middle and its radius, in fractions of the
    // shorter side: on a 100 x 100 tile the first is at (25, 28) with radius 12.
    const double at[5][3] = {
        {-0.25, -0.22, 0.12}, {0.18, -0.28, 0.09}, {0.02, 0.0, 0.14}, {-0.2, 0.25, 0.09}, {0.27, 0.2, 0.11}};
    for (const auto& f : at) flake(cr, cx + f[0] * s, cy + f[1] * s, f[2] * s);
}

void snowball(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2 + s * 0.1, cy = h / 2 + s * 0.1;
    cairo_set_line_width(cr, s * 0.025);
    // The track it left behind, then the ball.
    cairo_set_source_rgb(cr, 0.6, 0.7, 0.85);
    // The track runs at the height of the ball's lowest point and ends under its middle, where the
    // ball then covers it. The ball stands right of the tile's middle to leave room for it.
    cairo_move_to(cr, cx - s * 0.45, cy + s * 0.26);
    cairo_line_to(cr, cx, cy + s * 0.26);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, s * 0.26, s * 0.26);
    // Painted by hand and not with fill(), whose outline would be a dark grey here instead of this
    // blue one.
    cairo_set_source_rgb(cr, 0.99, 0.99, 1.0);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.55, 0.7);
    cairo_stroke(cr);
}

// A snowman, whole, or half melted into a puddle with its hat and nose on top.
void snowman(cairo_t* cr, double w, double h, bool melted) {
    const double s = std::min(w, h), cx = w / 2;
    cairo_set_line_width(cr, s * 0.025);
    // Paints the current path as snow, near white with a blue edge. Each ball needs its own call
    // right after its ellipse, so that the later one covers the edge of the earlier.
    auto snow = [&] {
        cairo_set_source_rgb(cr, 0.99, 0.99, 1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.45, 0.55, 0.7);
        cairo_stroke(cr);
    };
    // The height at which the hat rests; each branch sets it to the top of its snow, so the hat
    // code at the end serves both. Melted: 0.26 s - 0.1 s = 0.16 s below the middle. Whole: 0.12 s
    // + 0.14 s = 0.26 s above it.
    double hatY;
    if (melted) {
        ellipse(cr, cx, h / 2 + s * 0.34, s * 0.44, s * 0.1);
        cairo_set_source_rgb(cr, 0.65, 0.8, 0.95);
        cairo_fill(cr);
        ellipse(cr, cx, h / 2 + s * 0.26, s * 0.2, s * 0.1);
        snow();
        hatY = h / 2 + s * 0.16;
        triangle(cr, cx + s * 0.14, h / 2 + s * 0.3, cx + s * 0.3, h / 2 + s * 0.33, cx + s * 0.14,
                 h / 2 + s * 0.36);
        fill(cr, 0.95, 0.5, 0.1);
    } else {
        ellipse(cr, cx, h / 2 + s * 0.2, s * 0.22, s * 0.2);
        snow();
        ellipse(cr, cx, h / 2 - s * 0.12, s * 0.15, s * 0.14);
        snow();
        hatY = h / 2 - s * 0.26;
        triangle(cr, cx + s * 0.02, h / 2 - s * 0.14, cx + s * 0.18, h / 2 - s * 0.11, cx + s * 0.02,
                 h / 2 - s * 0.08);
        fill(cr, 0.95, 0.5, 0.1);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        ellipse(cr, cx - s * 0.06, h / 2 - s * 0.16, s * 0.02, s * 0.02);
        ellipse(cr, cx + s * 0.06, h / 2 - s * 0.16, s * 0.02, s * 0.02);
        cairo_fill(cr);
    }
    // The hat's crown stands on hatY, and the wider brim lies across it, 0.02 s to either side, so
    // it hides the line where the crown meets the snow.
    cairo_rectangle(cr, cx - s * 0.1, hatY - s * 0.14, s * 0.2, s * 0.14);
    fill(cr, 0.2, 0.2, 0.25);
    cairo_rectangle(cr, cx - s * 0.15, hatY - s * 0.02, s * 0.3, s * 0.04);
    fill(cr, 0.2, 0.2, 0.25);
}

void book(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_set_line_width(cr, s * 0.025);
    // The two pages are mirror images that share the edge at cx, which makes the fold.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy - s * 0.22);
        cairo_line_to(cr, cx + side * s * 0.4, cy - s * 0.28);
        cairo_line_to(cr, cx + side * s * 0.4, cy + s * 0.24);
        cairo_line_to(cr, cx, cy + s * 0.3);
        cairo_close_path(cr);
        fill(cr, 0.98, 0.97, 0.92);
        // Set again for each page, since fill() leaves its outline colour as the source. The four
        // lines rise slightly outwards, as the page does, and are stroked together.
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
        for (int k = 0; k < 4; ++k) {
            const double y = cy - s * 0.12 + k * s * 0.1;
            cairo_move_to(cr, cx + side * s * 0.07, y);
            cairo_line_to(cr, cx + side * s * 0.32, y - s * 0.02);
        }
        cairo_stroke(cr);
    }
}

// A tray in the colour with a darker rim and rounded corners, standing a little inside the
// picture on a transparent ground, so that it shows whole even where its picture meets the
// screen's edge.
void tray(cairo_t* cr, double w, double h, const Rgba& c) {
    // On a 200 x 100 tile the inset is 2 and the corner radius 5, so the tray covers 2 to 198 by 2
    // to 98.
    const double inset = std::min(w, h) * 0.02, r = std::min(w, h) * 0.05;
    const double x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
    clearTile(cr);
    cairo_new_sub_path(cr);
    // cairo joins an arc to the current point with a straight line, so the four corners, taken
    // clockwise from the top right, draw the sides as well. In another order the sides would
    // cross.
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_line_width(cr, std::max(2.0, std::min(w, h) * 0.012));
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_stroke(cr);
}

// A stroke in white over a dark one a little wider: a sign that reads on any colour.
void outlinedStroke(cairo_t* cr, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The dark line shows by a quarter of `width` on each side: for 12 it is 18 wide, with the
    // white covering the middle 12. The path is kept after the first stroke because the second one
    // follows it again.
    cairo_set_line_width(cr, width * 1.5);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
}

// A right mark: a white tick edged in dark.
void tick(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_move_to(cr, cx - s * 0.3, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.24);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.24);
    // With its dark edge the stroke reaches about 0.1 s beyond the corner points, so the tick
    // stays within 0.4 s of the middle to left and right.
    outlinedStroke(cr, s * 0.13);
}

// A wrong mark: a white cross edged in dark.
void cross(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2, d = s * 0.24;
    // Both bars go into one path, so the dark strokes of both lie under the white of both. Stroked
    // one after the other, the second bar's dark edge would cut across the first.
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    outlinedStroke(cr, s * 0.13);
}

// A found mark: a thick bright yellow ring, hollow, with dark edges inside and out, so that it
// shows on light and dark things alike.
void ring(cairo_t* cr, double w, double h) {
    const double s = std::min(w, h), cx = w / 2, cy = h / 2;
    cairo_new_path(cr);
    ellipse(cr, cx, cy, s * 0.46, s * 0.46);
    ellipse(cr, cx, cy, s * 0.36, s * 0.36);
    // Both circles run in the same direction, so the default winding rule would fill the hole as
    // well. Even-odd counts the inner disc twice and leaves it empty. The rule stays set until
    // drawDrawing restores the state.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 1.0, 0.86, 0.1);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.035);
    cairo_set_source_rgb(cr, 0.2, 0.12, 0.05);
    cairo_stroke(cr);
}

// A light rounded plate at the top middle of the picture, under a title placed there
// (at:0.5,0.035), so that the title reads on a picture that is otherwise see-through.
void titlePlate(cairo_t* cr, double w, double h) {
    // The corner radius is half the height, so the two arcs are half circles and the plate has
    // round ends. On a 1000 x 1000 picture it covers 340 to 660 by 5 to 68.
    const double x0 = w * 0.34, x1 = w * 0.66, y0 = h * 0.005, y1 = h * 0.068, r = (y1 - y0) / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, M_PI / 2);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI / 2, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_line_width(cr, std::max(1.0, h * 0.003));
    fill(cr, 1.0, 0.97, 0.88);
}

}  // namespace

// The list is built on the first call and then shared, so the reference stays valid. Each name has
// its line in drawDrawing; a new drawing needs both, as a name listed only here would draw
// nothing.
const std::vector<std::string>& drawingNames() {
    static const std::vector<std::string> names = {"dial",   "apple", "bird",   "cat",    "dog",  "fish",
                                                   "sun",    "tree",  "circle", "square", "triangle", "star",
                                                   "moon",   "cup",   "leaf",   "cloud",  "house", "boat",
                                                   "dot",
                                                   "seed",   "sprout", "bud",   "flower", "egg",  "crack",
                                                   "chick",  "hen",   "snowflakes", "snowball", "snowman",
                                                   "melted", "book",  "tray", "titleplate",
                                                   "tick",   "cross", "ring"};
    return names;
}

// Compares the name with each drawing's in turn; one that matches none paints nothing and reports
// no error. Only dial, dot and tray use `colour`, and these three also clear what was painted
// before, so they must come before anything that should stay visible.
void drawDrawing(cairo_t* cr, double w, double h, const std::string& name, const Rgba& colour) {
    // The drawings change line width, caps, fill rule and source freely, and the restore at the
    // end undoes it all for the caller. The round join set here keeps sharp corners from growing
    // long spikes.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (name == "dial") dial(cr, w, h, colour);
    if (name == "apple") apple(cr, w, h);
    if (name == "bird") bird(cr, w, h);
    if (name == "cat") animalFace(cr, w, h, true);
    if (name == "dog") animalFace(cr, w, h, false);
    if (name == "fish") fish(cr, w, h);
    if (name == "sun") sun(cr, w, h);
    if (name == "tree") tree(cr, w, h);
    if (name == "circle") circle(cr, w, h);
    if (name == "square") square(cr, w, h);
    if (name == "triangle") triangleShape(cr, w, h);
    if (name == "star") star(cr, w, h);
    if (name == "moon") moon(cr, w, h);
    if (name == "cup") cup(cr, w, h);
    if (name == "leaf") leaf(cr, w, h);
    if (name == "cloud") cloud(cr, w, h);
    if (name == "house") house(cr, w, h);
    if (name == "boat") boat(cr, w, h);
    if (name == "dot") dot(cr, w, h, colour);
    if (name == "seed") seed(cr, w, h);
    if (name == "sprout") sprout(cr, w, h);
    if (name == "bud") bud(cr, w, h);
    if (name == "flower") flower(cr, w, h);
    if (name == "egg") egg(cr, w, h);
    if (name == "crack") crack(cr, w, h);
    if (name == "chick") fowl(cr, w, h, false);
    if (name == "hen") fowl(cr, w, h, true);
    if (name == "snowflakes") snowflakes(cr, w, h);
    if (name == "snowball") snowball(cr, w, h);
    if (name == "snowman") snowman(cr, w, h, false);
    if (name == "melted") snowman(cr, w, h, true);
    if (name == "book") book(cr, w, h);
    if (name == "tray") tray(cr, w, h, colour);
    if (name == "titleplate") titlePlate(cr, w, h);
    if (name == "tick") tick(cr, w, h);
    if (name == "cross") cross(cr, w, h);
    if (name == "ring") ring(cr, w, h);
    cairo_restore(cr);
}

void drawMaze(cairo_t* cr, double w, double h, const MazeDrawing& maze) {
    // The maze root is 1136 x 768 points with its origin at the lower left; the picture covers it.
    const double sx = w / 1136.0, sy = h / 768.0;
    // Turns a maze point into a tile point, scaled and with y flipped, since the maze counts up
    // from the bottom. On a 568 x 384 tile both scales are 0.5, and (100, 68) becomes (50, 350).
    auto at = [&](const std::pair<double, double>& p) {
        return std::make_pair(p.first * sx, h - p.second * sy);
    };
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.36, 0.25, 0.2);
    for (const MazeDrawing::Wall& wall : maze.walls) {
        // front() must not be called on an empty list, so a wall without points is skipped.
        if (wall.points.empty()) continue;
        // The width follows the horizontal scale but never falls below 2, so thin walls stay
        // visible in a small picture.
        cairo_set_line_width(cr, std::max(2.0, wall.width * sx));
        auto first = at(wall.points.front());
        cairo_move_to(cr, first.first, first.second);
        // The loop visits the first point again. That adds nothing to a longer wall, but gives a
        // wall of a single point a line of no length, which the round caps turn into a dot.
        for (const auto& point : wall.points) {
            auto p = at(point);
            cairo_line_to(cr, p.first, p.second);
        }
        cairo_stroke(cr);
    }
    // The start as a green ring, the end as an orange one, each with its word.
    const double radius = 46 * sx;
    // The ring's fill is 35% opaque, so walls under it still show. The word takes the ring's
    // darker colour and stands above it: at full size its middle is 64 points over the point,
    // while the ring ends at 49.
    auto mark = [&](const std::pair<double, double>& point, double r, double g, double b, const char* word) {
        auto p = at(point);
        cairo_set_line_width(cr, 6 * sx);
        ellipse(cr, p.first, p.second, radius, radius);
        cairo_set_source_rgba(cr, r, g, b, 0.35);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, r * 0.7, g * 0.7, b * 0.7);
        cairo_stroke(cr);
        centredText(cr, word, p.first, p.second - radius - 18 * sy, 22 * sy);
    };
    mark(maze.start, 0.2, 0.7, 0.25, "Start");
    mark(maze.end, 0.95, 0.5, 0.1, "End");
    cairo_restore(cr);
}

void drawPointer(cairo_t* cr, double w, double h, const Rgba& c) {
    // An index finger from the top centre (the fingertip) down to a fist, a thumb at its side
    // and a cuff at the bottom.
    const double finger = w * 0.24, left = w / 2 - finger / 2;
    cairo_save(cr);
    cairo_set_line_width(cr, std::max(1.5, w * 0.03));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    // Half a circle from left to right over the top. Its middle is one unit lower than the radius
    // needs, so the tip is at y = 1 and more of its outline stays inside the tile.
    cairo_arc(cr, w / 2, finger / 2 + 1, finger / 2, M_PI, 2 * M_PI);
    // The finger goes down to 0.5 h while the fist starts at 0.42 h; the fist is painted later and
    // covers the finger's flat end.
    cairo_line_to(cr, left + finger, h * 0.5);
    cairo_line_to(cr, left, h * 0.5);
    cairo_close_path(cr);
    fill(cr, c.r, c.g, c.b);
    cairo_new_path(cr);
    const double fistTop = h * 0.42, fistBottom = h * 0.82, fistLeft = w * 0.2, fistRight = w * 0.86;
    // The outline runs clockwise from the top left with corners of radius 0.08 w. The fist reaches
    // further to the right of the finger than to the left, to leave room for the folded fingers.
    cairo_move_to(cr, fistLeft + w * 0.08, fistTop);
    cairo_line_to(cr, fistRight - w * 0.08, fistTop);
    cairo_arc(cr, fistRight - w * 0.08, fistTop + w * 0.08, w * 0.08, -M_PI / 2, 0);
    cairo_line_to(cr, fistRight, fistBottom - w * 0.08);
    cairo_arc(cr, fistRight - w * 0.08, fistBottom - w * 0.08, w * 0.08, 0, M_PI / 2);
    cairo_line_to(cr, fistLeft + w * 0.08, fistBottom);
    cairo_arc(cr, fistLeft + w * 0.08, fistBottom - w * 0.08, w * 0.08, M_PI / 2, M_PI);
    cairo_line_to(cr, fistLeft, fistTop + w * 0.08);
    cairo_arc(cr, fistLeft + w * 0.08, fistTop + w * 0.08, w * 0.08, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    fill(cr, c.r, c.g, c.b);
    // The folded fingers' lines and the thumb.
    cairo_set_source_rgb(cr, c.r * 0.45, c.g * 0.45, c.b * 0.45);
    for (int k = 1; k <= 2; ++k) {
        // Two lines divide the part of the fist right of the finger into three. With w = 100 the
        // finger ends at 62 and the fist at 86, so they stand at 70 and 78.
        const double x = left + finger + k * (fistRight - left - finger) / 3;
        cairo_move_to(cr, x, fistTop);
        cairo_line_to(cr, x, fistTop + (fistBottom - fistTop) * 0.35);
        cairo_stroke(cr);
    }
    // The thumb lies across the fist's left edge, from 0.1 w to 0.34 w, and is painted over the
    // fist so that its whole outline shows.
    ellipse(cr, fistLeft + w * 0.02, (fistTop + fistBottom) / 2, w * 0.12, h * 0.09);
    fill(cr, c.r, c.g, c.b);
    // The cuff starts at the fist's lower edge and stops 2 units above the bottom of the tile, to
    // leave room for its outline. Its blue is fixed and doesn't follow the hand's colour.
    cairo_rectangle(cr, w * 0.28, fistBottom, w * 0.5, h - fistBottom - 2);
    fill(cr, 0.3, 0.55, 0.9);
    cairo_restore(cr);
}

}  // namespace content
