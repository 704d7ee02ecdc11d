/*
 * Draws a scene object as a stack of simple shapes, choosing one static painter per shape and
 * letting the object's part states switch details on, count them, colour them or mirror them.
 * PartPainter::paint builds a Pen and a Parts view, then hands both to the painter. Each painter
 * gathers outlines through the Pen and paints them with a closing ink, flat, line or rope call, so
 * the order of calls is the stacking order: later shapes cover earlier ones. Coordinates are in
 * object units, with x centred on 0, the ground at y 0 and the top near y -1, since y grows
 * downwards.
 */
#include "tools/levelgen/PartPainter.h"

#include "tools/levelgen/Pen.h"

namespace ts::levelgen {

namespace {

// Read-only view of one object and its kind, passed to the painters. It holds references, so it
// must not outlive either. What a part index means depends on the painter: part 0 is the handle of
// a cup but the lid of a jar.
struct Parts {
    const SceneObject& o;
    const KindSpec& k;
    const PartState& operator[](int i) const { return o.parts[i]; }
    bool on(int i) const { return o.parts[i].shown; }
    // The stored colour number is wrapped into the kind's list, so 4 in a list of three picks
    // entry 1. A kind with an empty list falls back to the object's own second colour, which also
    // keeps the modulo from dividing by zero.
    Rgb colour(int i) const {
        if (k.second.empty()) return o.b;
        return k.second[static_cast<std::size_t>(o.parts[i].colour) % k.second.size()];
    }
    int count(int i) const { return o.parts[i].count; }
    // Gives a factor for multiplying x offsets, so one set of coordinates serves both facings. The
    // animal's tail uses it on y instead.
    double side(int i) const { return o.parts[i].flip ? -1 : 1; }
};

void stripes(const Pen& p, const Rgb& c, double x0, double y0, double w, double h, int n,
             bool across) {
    for (int i = 0; i < n; ++i) {
        if (across)
            p.rect(x0, y0 + h * (i + 0.25) / n, w, h * 0.5 / n);
        else
            p.rect(x0 + w * (i + 0.25) / n, y0, w * 0.5 / n, h);
    }
    p.flat(c);
}

void cup(const Pen& p, const Parts& q) {
    if (q.on(2)) {
        p.ellipse(0, -0.03, 0.62, 0.07);
        p.ink(q.o.a.shade(0.92));
    }
    if (q.on(0)) {
        // cairo_arc draws a straight line from any current point to the start of the arc, so the
        // path is emptied first.
        cairo_new_path(p.cr);
        // cairo_arc runs towards growing angles, and with y downwards -90 to 90 degrees is the
        // right half of the circle. The left handle therefore needs 90 to 270 degrees, not merely
        // a negated centre.
        if (q.side(0) > 0)
            cairo_arc(p.cr, 0.42, -0.5, 0.2, -kPi / 2, kPi / 2);
        else
            cairo_arc(p.cr, -0.42, -0.5, 0.2, kPi / 2, 3 * kPi / 2);
        p.rope(q.o.a, 0.09);
    }
    // The body comes after the saucer and handle so that it covers them where they overlap.
    p.poly({-0.45, -0.92, 0.45, -0.92, 0.36, -0.08, -0.36, -0.08});
    p.ink(q.o.a);
    if (q.on(1)) {
        // The band follows the taper of the body, whose half-width falls from 0.45 at the top to
        // 0.36 at the foot: about 0.43 at y -0.72 and 0.41 at y -0.52. Changing the body means
        // recomputing these.
        p.poly({-0.43, -0.72, 0.43, -0.72, 0.41, -0.52, -0.41, -0.52});
        p.flat(q.colour(1));
        if (q[1].pattern > 0) {
            for (int i = 0; i < 4; ++i) p.circle(-0.3 + i * 0.2, -0.62, 0.05);
            p.flat(kWhite);
        }
    }
    // Painted last, across the top edge, so the darker ellipse reads as the open mouth.
    p.ellipse(0, -0.92, 0.45, 0.06);
    p.flat(q.o.a.shade(0.7));
}

void jar(const Pen& p, const Parts& q) {
    p.rrect(-0.38, -0.82, 0.76, 0.82, 0.12);
    p.ink(q.o.a);
    p.rrect(-0.3, -0.7, 0.2, 0.6, 0.08);
    p.flat(q.o.a.mix(kWhite, 0.35));
    if (q.on(0)) {
        p.rrect(-0.4, -1.0, 0.8, 0.2, 0.05);
        p.ink(q.colour(0));
    }
    if (q.on(1)) {
        p.rect(-0.3, -0.58, 0.6, 0.3);
        // A patterned label is white so that the stripes laid over it in the part colour stand
        // out; a plain one is the same colour paled halfway to white.
        p.ink(q[1].pattern ? kWhite : q.colour(1).mix(kWhite, 0.5));
        if (q[1].pattern) stripes(p, q.colour(1), -0.3, -0.58, 0.6, 0.3, 3, false);
    }
}

void bottle(const Pen& p, const Parts& q) {
    p.poly({-0.12, -1.0, 0.12, -1.0, 0.12, -0.72, 0.26, -0.58, 0.26, 0, -0.26, 0, -0.26, -0.58,
            -0.12, -0.72});
    p.ink(q.o.a);
    p.rect(-0.2, -0.55, 0.07, 0.45);
    p.flat(q.o.a.mix(kWhite, 0.4));
    if (q.on(0)) {
        // The cap overlaps the neck by 0.04 and rises to y -1.08, so a capped bottle is taller
        // than one unit.
        p.rect(-0.14, -1.08, 0.28, 0.12);
        p.ink(q.colour(0));
    }
    if (q.on(1)) {
        p.rect(-0.26, -0.42, 0.52, 0.24);
        p.ink(q.colour(1));
    }
}

void book(const Pen& p, const Parts& q) {
    p.rect(-0.5, -1.0, 1.0, 1.0);
    p.ink(q.o.a);
    int n = q.count(0);
    // Bands are 0.07 high with gaps of the same height. Six of them end at y -0.13, still on the
    // cover; the count is not limited here.
    for (int i = 0; i < n; ++i) p.rect(-0.5, -0.9 + i * 0.14, 1.0, 0.07);
    if (n > 0) p.flat(q.colour(0));
    if (q.on(1)) {
        p.rect(-0.3, -0.5, 0.6, 0.22);
        p.ink(kWhite.mix(q.o.a, 0.15));
    }
}

void flower(const Pen& p, const Parts& q) {
    p.segment(0, 0, 0, -0.62);
    p.line(Rgb::hex(0x3d8f4a), 0.06);
    int leaves = q.count(2);
    for (int i = 0; i < leaves; ++i) {
        // Leaves climb the stem on alternating sides: right at y -0.16, left at -0.30, right at
        // -0.44.
        double s = i % 2 ? -1 : 1, y = -0.16 - 0.14 * i;
        p.ellipse(s * 0.13, y, 0.14, 0.05);
    }
    if (leaves) p.ink(Rgb::hex(0x4caf5a));
    int n = q.count(0);
    // Variant 1 sets its petals on a wider ring than the default. Variant 2 ignores this radius
    // and uses smaller petals on a ring of 0.16.
    double ro = q.k.variant == 1 ? 0.2 : 0.15;
    for (int i = 0; i < n; ++i) {
        // Petals are spread evenly round the flower head; n is a divisor only inside the loop, so
        // a count of zero never divides.
        double t = 2 * kPi * i / n;
        if (q.k.variant == 2)
            p.ellipse(std::cos(t) * 0.16, -0.76 + std::sin(t) * 0.16, 0.08, 0.08);
        else
            p.ellipse(std::cos(t) * ro, -0.76 + std::sin(t) * ro, 0.11, 0.11);
    }
    p.ink(q.colour(0));
    if (q.on(1)) {
        p.circle(0, -0.76, 0.09);
        p.ink(q.k.accent);
    }
}

void cottage(const Pen& p, const Parts& q) {
    const Rgb wall = q.o.a, roof = q.o.b;
    // The chimney goes first because the roof has to hide its foot: at x 0.36 the roof edge is at
    // y -0.75, above the chimney's lower end at -0.7.
    if (q.on(3)) {
        p.rect(0.22, -1.0, 0.14, 0.3);
        p.ink(Rgb::hex(0x9a5a48));
    }
    p.rect(-0.5, -0.6, 1.0, 0.6);
    p.ink(wall);
    // Gives five board lines, from y -0.5 to -0.02, held 0.01 inside the walls at each end.
    for (double y = -0.5; y < 0; y += 0.12) p.segment(-0.49, y, 0.49, y);
    p.line(wall.shade(0.86), 0.015);
    p.poly({-0.6, -0.58, 0, -1.0, 0.6, -0.58});
    p.ink(roof);
    if (q[4].pattern) {
        for (double y = -0.9; y < -0.6; y += 0.08)
            p.segment(-0.55 * (-y - 0.55) / 0.45 * 1.1, y, 0.55 * (-y - 0.55) / 0.45 * 1.1, y);
        p.line(roof.shade(0.7), 0.02);
    }
    double dx = q[0].shift;
    p.rect(-0.1 + dx, -0.34, 0.2, 0.34);
    p.ink(q.colour(0));
    p.circle(0.05 + dx, -0.17, 0.02);
    p.flat(kInk);
    int n = q.count(1);
    // These tables hold three window positions, so the window count must stay between 0 and 3.
    const double xs[3] = {-0.33, 0.33, -0.33};
    const double ys[3] = {-0.42, -0.42, -0.2};
    for (int i = 0; i < n; ++i) {
        double x = xs[i] + (i == 1 && dx > 0.1 ? -0.05 : 0);
        p.rect(x - 0.1, ys[i], 0.2, 0.16);
        p.ink(kGlass);
        // The shutters cover 0.06 at each side of the 0.2 wide pane, leaving 0.08 of glass between
        // them.
        p.rect(x - 0.1, ys[i], 0.06, 0.16);
        p.rect(x + 0.04, ys[i], 0.06, 0.16);
        p.flat(q.colour(2));
    }
}

void figure(const Pen& p, const Parts& q) {
    const Rgb coat = q.o.a, skin = q.k.accent;
    p.rect(-0.14, -0.3, 0.1, 0.3);
    p.rect(0.04, -0.3, 0.1, 0.3);
    p.ink(Rgb::hex(0x4a4450));
    p.rrect(-0.22, -0.72, 0.44, 0.46, 0.1);
    p.ink(coat);
    double s = q.side(3);
    // One arm hangs to y -0.4 and the other is raised to -0.9. The side factor swaps them:
    // unflipped, the raised arm is on the right.
    p.segment(-s * 0.2, -0.66, -s * 0.32, -0.4);
    p.segment(s * 0.2, -0.66, s * 0.34, -0.9);
    p.rope(coat, 0.08);
    for (int i = 0; i < q.count(2); ++i) p.circle(0, -0.62 + i * 0.1, 0.025);
    p.flat(kInk);
    p.circle(0, -0.84, 0.14);
    p.ink(skin);
    p.circle(-0.05, -0.86, 0.018);
    p.circle(0.05, -0.86, 0.018);
    p.flat(kInk);
    // Scarf and hat follow the head because both overlap it. The hat reaches y -1.1, above the
    // unit height.
    if (q.on(1)) {
        p.rrect(-0.17, -0.74, 0.34, 0.07, 0.03);
        p.rect(0.06, -0.72, 0.07, 0.16);
        p.ink(q.colour(1));
    }
    if (q.on(0)) {
        p.rect(-0.2, -0.99, 0.4, 0.05);
        p.rect(-0.12, -1.1, 0.24, 0.13);
        p.ink(q.colour(0));
    }
}

void animal(const Pen& p, const Parts& q) {
    const Rgb fur = q.o.a;
    const int v = q.k.variant;  // 0 a dog, 1 a cat, 2 a long-necked grazer, 3 a pig
    // Body, tail, neck and head are all placed relative to the leg length, so changing it moves
    // the whole animal. The body centre sits at y -0.42 on legs of 0.28 and at -0.56 on legs of
    // 0.42.
    double legs = v == 2 ? 0.42 : 0.28;
    for (double x : {-0.38, -0.24, 0.22, 0.36}) p.rect(x - 0.04, -legs, 0.08, legs);
    p.ink(fur.shade(0.85));
    if (q.on(0)) {
        double s = q.side(0);
        // Here the side factor means up or down, not left or right. With legs of 0.28 the tail tip
        // is at y -0.64 unflipped and at -0.24 flipped.
        p.segment(-0.48, -legs - 0.16, -0.62, -legs - 0.16 - 0.2 * s);
        p.rope(fur, v == 1 ? 0.05 : 0.07);
    }
    p.ellipse(0, -legs - 0.14, 0.5, 0.2);
    p.ink(fur);
    for (int i = 0; i < q.count(1); ++i) p.ellipse(-0.25 + i * 0.2, -legs - 0.16, 0.07, 0.06);
    if (q.count(1)) p.flat(q.colour(1));
    double hx = 0.5, hy = v == 2 ? -legs - 0.5 : -legs - 0.3;
    if (v == 2) {
        p.poly({0.3, -legs - 0.2, 0.46, hy + 0.05, 0.56, hy + 0.05, 0.46, -legs - 0.15});
        p.ink(fur);
    }
    // A floppy ear overrides the variant's own ears, so even a cat loses its pointed pair.
    // Whichever ears are chosen, the head is painted afterwards and hides their roots.
    bool floppy = q[3].pattern != 0;
    if (floppy) {
        p.ellipse(hx - 0.13, hy + 0.04, 0.05, 0.11);
    } else if (v == 1) {
        p.poly({hx - 0.14, hy - 0.06, hx - 0.1, hy - 0.22, hx - 0.02, hy - 0.1});
        p.poly({hx + 0.02, hy - 0.1, hx + 0.1, hy - 0.22, hx + 0.14, hy - 0.06});
    } else {
        p.ellipse(hx - 0.08, hy - 0.14, 0.05, 0.09);
        p.ellipse(hx + 0.08, hy - 0.14, 0.05, 0.09);
    }
    p.ink(fur.shade(0.8));
    p.circle(hx, hy, 0.16);
    p.ink(fur);
    p.ellipse(hx + 0.1, hy + 0.05, 0.08, 0.06);
    p.ink(v == 3 ? Rgb::hex(0xf2a0a8) : fur.mix(kWhite, 0.3));
    p.circle(hx + 0.04, hy - 0.04, 0.025);
    p.circle(hx + 0.16, hy + 0.04, 0.025);
    p.flat(kInk);
    if (q.on(2)) {
        p.ellipse(hx - 0.06, hy + 0.14, 0.12, 0.035);
        p.ink(q.colour(2));
    }
}

void box(const Pen& p, const Parts& q) {
    p.rect(-0.5, -0.82, 1.0, 0.82);
    p.ink(q.o.a);
    int n = q.count(1);
    // Each strap is centred in its own share of the width: two straps sit at x -0.25 and 0.25. The
    // lid, painted later, covers their upper ends.
    for (int i = 0; i < n; ++i) p.rect(-0.5 + (i + 0.5) / n - 0.04, -0.82, 0.08, 0.82);
    if (n) p.flat(q.o.a.shade(0.75));
    p.rect(-0.54, -1.0, 1.08, 0.2);
    p.ink(q.colour(0));
    if (q.on(2)) {
        p.rect(-0.22, -0.55, 0.44, 0.24);
        p.ink(Rgb::hex(0xf3efe6));
    }
}

void plantPot(const Pen& p, const Parts& q) {
    int n = q.count(0);
    for (int i = 0; i < n; ++i) {
        // Fans the leaves evenly about straight up, 0.42 radians apart. Halving by 2.0 keeps the
        // fraction, so two leaves lean 0.21 to either side, while three put one upright. The pot
        // is painted later and hides their lower ends.
        double t = -kPi / 2 + (i - (n - 1) / 2.0) * 0.42;
        p.ellipse(std::cos(t) * 0.3, -0.45 + std::sin(t) * 0.36, 0.12, 0.22);
    }
    p.ink(Rgb::hex(0x4caf5a));
    // Odd-numbered blooms sit 0.1 lower, so three of them form a shallow V.
    for (int i = 0; i < q.count(1); ++i) p.circle(-0.22 + i * 0.22, -0.85 + (i % 2) * 0.1, 0.08);
    if (q.count(1)) p.ink(q.colour(1));
    p.poly({-0.36, -0.45, 0.36, -0.45, 0.28, 0, -0.28, 0});
    p.ink(q.o.a);
    p.rect(-0.34, -0.4, 0.68, 0.1);
    p.flat(q[2].pattern ? q.colour(2) : q.o.a.shade(0.8));
}

void pebble(const Pen& p, const Parts& q) {
    if (q.k.variant == 1)
        p.poly({-0.5, 0, -0.4, -0.7, 0.05, -1.0, 0.45, -0.6, 0.5, 0});
    else
        p.ellipse(0, -0.5, 0.5, 0.5, kPi, 2 * kPi);
    cairo_close_path(p.cr);
    p.ink(q.o.a);
    p.ellipse(-0.18, -0.55, 0.12, 0.07);
    p.flat(q.o.a.mix(kWhite, 0.3));
}

void shell(const Pen& p, const Parts& q) {
    p.poly({-0.5, -0.1, 0, -1.0, 0.5, -0.1, 0, 0});
    p.ink(q.o.a);
    int n = q.count(0);
    for (int i = 0; i < n; ++i) {
        double x = -0.4 + 0.8 * (i + 0.5) / n;
        // Ribs fan out from the base and shorten towards the sides to stay inside the outline.
        // With three ribs the middle one ends at y -0.75 and the outer ones, at x about 0.27, at y
        // -0.43.
        p.segment(0, -0.05, x, -0.15 - 0.6 * (1 - std::abs(x) / 0.5));
    }
    p.line(q.o.a.shade(0.7), 0.04);
}

void leaf(const Pen& p, const Parts& q) {
    p.poly({-0.5, 0, -0.1, -0.6, 0.5, -1.0, 0.35, -0.3});
    p.ink(q.o.a);
    p.segment(-0.45, -0.02, 0.45, -0.95);
    p.line(q.o.a.shade(0.7), 0.04);
}

void frame(const Pen& p, const Parts& q) {
    p.rect(-0.5, -1.0, 1.0, 1.0);
    p.ink(q.o.a);
    // Frame, mount and picture are nested rectangles painted from the largest inwards, each
    // leaving a border of the one before. The scenes below must keep within x -0.32 to 0.32 and y
    // -0.82 to -0.18, as nothing clips them.
    p.rect(-0.4, -0.9, 0.8, 0.8);
    p.flat(q.on(1) ? q.colour(1) : q.o.a.shade(0.8));
    p.rect(-0.32, -0.82, 0.64, 0.64);
    p.flat(Rgb::hex(0xbfe3f2));
    switch (q[0].pattern) {
        case 0:  // hills
            p.poly({-0.32, -0.3, -0.1, -0.55, 0.1, -0.4, 0.32, -0.6, 0.32, -0.18, -0.32, -0.18});
            p.flat(Rgb::hex(0x4caf5a));
            break;
        case 1:  // a sun over the sea
            p.rect(-0.32, -0.4, 0.64, 0.22);
            p.flat(Rgb::hex(0x3f6fd8));
            p.circle(0.12, -0.58, 0.1);
            p.flat(Rgb::hex(0xf7d547));
            break;
        default:  // a vase of flowers
            p.rect(-0.08, -0.4, 0.16, 0.22);
            p.flat(Rgb::hex(0x9a5a48));
            p.circle(-0.1, -0.5, 0.07);
            p.circle(0.08, -0.55, 0.07);
            p.flat(Rgb::hex(0xe85d5d));
            break;
    }
}

void fruitTree(const Pen& p, const Parts& q) {
    p.poly({-0.06, 0, -0.04, -0.5, 0.04, -0.5, 0.07, 0});
    p.ink(q.k.accent);
    p.circle(0, -0.7, 0.3);
    p.circle(-0.24, -0.52, 0.21);
    p.circle(0.24, -0.52, 0.21);
    p.circle(0, -0.47, 0.2);
    p.ink(q.o.a);
    p.circle(-0.1, -0.78, 0.09);
    p.circle(0.18, -0.6, 0.07);
    p.flat(q.o.a.mix(kWhite, 0.25));
    // Fixed places in the crown, used in order, so a higher count adds fruit without moving the
    // rest. There are seven, and the count must not exceed that.
    static const double spots[7][2] = {{-0.2, -0.6},  {0.14, -0.78},  {0.24, -0.5}, {-0.26, -0.45},
                                       {0.02, -0.56}, {-0.06, -0.86}, {0.08, -0.42}};
    for (int i = 0; i < q.count(0); ++i) p.circle(spots[i][0], spots[i][1], 0.05);
    if (q.count(0)) p.ink(q.colour(0));
    if (q.on(1)) {
        p.rect(-0.3, -0.35, 0.14, 0.14);
        p.ink(Rgb::hex(0xb9855a));
        p.circle(-0.23, -0.28, 0.03);
        p.flat(kInk);
    }
}

void cake(const Pen& p, const Parts& q) {
    p.rect(-0.5, -0.6, 1.0, 0.6);
    p.ink(q.o.a);
    // The icing slab and its five drips are gathered into one path and inked together. The drips
    // are centred on the slab's lower edge, y -0.46.
    p.rect(-0.5, -0.62, 1.0, 0.16);
    for (int i = 0; i < 5; ++i) p.circle(-0.4 + i * 0.2, -0.46, 0.07);
    p.ink(q.colour(0));
    int c = q.count(1);
    // Each cherry sits in the middle of an equal share of the width, so three land at x -0.2, 0
    // and 0.2. The candles below are spread in the same way over a narrower span.
    for (int i = 0; i < c; ++i) p.circle(-0.3 + 0.6 * (i + 0.5) / c, -0.68, 0.07);
    if (c) p.ink(Rgb::hex(0xc8283c));
    int n = q.count(2);
    for (int i = 0; i < n; ++i) p.rect(-0.2 + 0.4 * (i + 0.5) / n - 0.03, -0.95, 0.06, 0.25);
    if (n) p.ink(Rgb::hex(0xf3efe6));
}

void fish(const Pen& p, const Parts& q) {
    // The fish faces left. Its tail goes first so that the body covers the tail's point.
    p.poly({0.3, -0.5, 0.55, -0.85, 0.55, -0.15});
    p.ink(q.colour(1));
    p.ellipse(-0.05, -0.5, 0.42, 0.3);
    p.ink(q.o.a);
    int n = q.count(0);
    for (int i = 0; i < n; ++i) p.rect(-0.2 + i * 0.15, -0.78, 0.06, 0.56);
    if (n) p.flat(q.k.accent);
    p.circle(-0.28, -0.56, 0.05);
    p.flat(kInk);
}

void flag(const Pen& p, const Parts& q) {
    p.rect(-0.03, -1.0, 0.06, 1.0);
    p.ink(Rgb::hex(0x8f9aa6));
    double s = q.side(0);
    // The pole stands at x 0, so multiplying by the side factor swings the pennant across without
    // detaching it.
    p.poly({0, -1.0, s * 0.6, -0.88, 0, -0.72});
    p.ink(q.colour(0));
    if (q[0].pattern == 1) {
        p.poly({0, -0.92, s * 0.35, -0.86, 0, -0.8});
        p.flat(kWhite);
    }
}

void lamp(const Pen& p, const Parts& q) {
    p.rect(-0.04, -0.62, 0.08, 0.58);
    p.ink(q.o.a);
    p.ellipse(0, -0.04, 0.26, 0.06);
    p.ink(q.o.a);
    p.poly({-0.2, -1.0, 0.2, -1.0, 0.36, -0.62, -0.36, -0.62});
    p.ink(q.colour(0));
    if (q[0].pattern) stripes(p, q.colour(0).shade(0.7), -0.3, -0.98, 0.6, 0.34, 3, true);
    if (q.on(1)) {
        p.segment(0.3, -0.62, 0.3, -0.48);
        p.line(Rgb::hex(0xd9c27a), 0.04);
    }
}

void vase(const Pen& p, const Parts& q) {
    int n = q.count(1);
    for (int i = 0; i < n; ++i) {
        // Blooms run from x -0.2 to 0.2, so three stand at -0.2, 0 and 0.2. A single one is
        // centred separately, because the general formula would divide zero by zero.
        double x = -0.2 + 0.4 * (n == 1 ? 0.5 : i / (n - 1.0));
        p.segment(0, -0.7, x, -1.05);
        p.line(Rgb::hex(0x3d8f4a), 0.04);
        p.circle(x, -1.08, 0.09);
        p.ink(q.k.accent);
    }
    // The vase is painted over the stems, hiding where they meet at y -0.7 just inside the mouth.
    p.poly({-0.14, -0.72, 0.14, -0.72, 0.12, -0.6, 0.34, -0.35, 0.2, 0, -0.2, 0, -0.34, -0.35,
            -0.12, -0.6});
    p.ink(q.o.a);
    p.rect(-0.31, -0.4, 0.62, 0.1);
    p.flat(q.colour(0));
    if (q[0].pattern == 1) {
        for (int i = 0; i < 4; ++i) p.circle(-0.2 + i * 0.13, -0.2, 0.035);
        p.flat(q.colour(0));
    } else if (q[0].pattern == 2) {
        p.rect(-0.26, -0.16, 0.52, 0.06);
        p.flat(q.colour(0));
    }
}

void bird(const Pen& p, const Parts& q) {
    p.poly({-0.4, -0.5, -0.62, -0.62, -0.6, -0.4});
    p.ink(q.o.a.shade(0.8));
    p.ellipse(0, -0.45, 0.42, 0.3);
    p.ink(q.o.a);
    p.circle(0.32, -0.7, 0.18);
    p.ink(q.o.a);
    p.poly({0.48, -0.74, 0.62, -0.68, 0.48, -0.64});
    p.ink(Rgb::hex(0xf59e42));
    p.circle(0.36, -0.74, 0.035);
    p.flat(kInk);
    p.ellipse(-0.05, -0.46, 0.24, 0.13);
    p.ink(q.colour(0));
    if (q.on(1)) {
        p.poly({0.22, -0.84, 0.26, -1.0, 0.34, -0.86});
        p.ink(q.k.accent);
    }
}

void fruit(const Pen& p, const Parts& q) {
    if (q.k.variant == 1)
        p.ellipse(0, -0.45, 0.36, 0.45);
    else if (q.k.variant == 2)
        p.ellipse(0, -0.4, 0.55, 0.33);
    else
        p.circle(0, -0.44, 0.44);
    p.ink(q.o.a);
    p.circle(-0.14, -0.58, 0.08);
    p.flat(q.o.a.mix(kWhite, 0.4));
    p.segment(0, -0.86, 0.04, -1.0);
    p.line(Rgb::hex(0x5e3d24), 0.05);
    if (q.on(0)) {
        double s = q.side(0);
        p.ellipse(s * 0.16, -0.94, 0.14, 0.06);
        p.ink(Rgb::hex(0x4caf5a));
    }
}

void stall(const Pen& p, const Parts& q) {
    p.rect(-0.48, -0.8, 0.05, 0.8);
    p.rect(0.43, -0.8, 0.05, 0.8);
    p.ink(Rgb::hex(0x7a5030));
    p.rect(-0.5, -0.4, 1.0, 0.4);
    p.ink(q.o.a);
    for (double x = -0.45; x < 0.5; x += 0.15) p.segment(x, -0.38, x, -0.02);
    p.line(q.o.a.shade(0.75), 0.015);
    int n = q.count(2);
    for (int i = 0; i < n; ++i) p.circle(-0.38 + 0.76 * (i + 0.5) / n, -0.45, 0.06);
    if (n) p.ink(q.k.accent);
    p.poly({-0.56, -1.0, 0.56, -1.0, 0.6, -0.8, -0.6, -0.8});
    p.ink(q.colour(0));
    int bands = q[0].pattern ? 6 : 4;
    for (int i = 0; i < bands; ++i) {
        // Each band starts one pitch after the last, and white fills half a pitch along the top
        // edge, leaving the awning colour between. With four bands the pitch is 0.28 and the white
        // 0.14.
        double x = -0.56 + 1.12 * i / bands;
        p.poly({x, -1.0, x + 0.56 / bands, -1.0, x + 0.6 / bands, -0.8, x + 0.02, -0.8});
    }
    p.flat(kWhite);
    if (q.on(1)) {
        p.rect(-0.18, -0.74, 0.36, 0.14);
        p.ink(Rgb::hex(0xf3efe6));
    }
}

}  // namespace

void PartPainter::paint(cairo_t* cr, const SceneObject& o, const KindSpec& kind) {
    // Dividing by the object's size keeps outlines equally thick on objects of different sizes,
    // given a context scaled by that size. The size must not be zero.
    Pen pen{cr, kOutlinePx / o.size};
    Parts q{o, kind};
    switch (o.shape) {
        // Draws nothing for this shape. The switch has no default, so a compiler that warns about
        // unhandled enum values can point out a newly added shape.
        case Shape::Legacy:
            break;
        case Shape::Cup:
            cup(pen, q);
            break;
        case Shape::Jar:
            jar(pen, q);
            break;
        case Shape::Bottle:
            bottle(pen, q);
            break;
        case Shape::Book:
            book(pen, q);
            break;
        case Shape::Flower:
            flower(pen, q);
            break;
        case Shape::Cottage:
            cottage(pen, q);
            break;
        case Shape::Figure:
            figure(pen, q);
            break;
        case Shape::Animal:
            animal(pen, q);
            break;
        case Shape::Box:
            box(pen, q);
            break;
        case Shape::PlantPot:
            plantPot(pen, q);
            break;
        case Shape::Pebble:
            pebble(pen, q);
            break;
        case Shape::Shell:
            shell(pen, q);
            break;
        case Shape::Leaf:
            leaf(pen, q);
            break;
        case Shape::Frame:
            frame(pen, q);
            break;
        case Shape::FruitTree:
            fruitTree(pen, q);
            break;
        case Shape::Cake:
            cake(pen, q);
            break;
        case Shape::Fish:
            fish(pen, q);
            break;
        case Shape::Flag:
            flag(pen, q);
            break;
        case Shape::Lamp:
            lamp(pen, q);
            break;
        case Shape::Vase:
            vase(pen, q);
            break;
        case Shape::Bird:
            bird(pen, q);
            break;
        case Shape::Fruit:
            fruit(pen, q);
            break;
        case Shape::Stall:
            stall(pen, q);
            break;
    }
}

}  // namespace ts::levelgen
