// The "candy" look shared by every control: a glossy gradient body with a darker lip below,
// a white outline ringed by a thin dark line, and a soft drop shadow.
#pragma once

#include <functional>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Paint.h"

namespace ts::artgen {

struct Candy {
    Rgba light;  // top of the body
    Rgba base;   // bottom of the body
    Rgba dark;   // lip, glyph shadow
};

namespace candy {
constexpr Candy kGreen{hex(0x8ee86a), hex(0x3fb14a), hex(0x23803a)};
constexpr Candy kBlue{hex(0x7cc8ff), hex(0x3388e6), hex(0x1d5fb3)};
constexpr Candy kGrey{hex(0xd5d9e0), hex(0x9aa1ad), hex(0x6c7380)};
constexpr Candy kRed{hex(0xff8f7a), hex(0xe8474a), hex(0xad2a36)};
constexpr Candy kYellow{hex(0xffe372), hex(0xffb21e), hex(0xd37b0a)};
constexpr Candy kOrange{hex(0xffb07a), hex(0xff7043), hex(0xc94a24)};
constexpr Candy kPurple{hex(0xc9a0ff), hex(0x8a5ce6), hex(0x5e36b0)};
constexpr Candy kPink{hex(0xff9cc6), hex(0xf2588f), hex(0xb8336a)};
constexpr Candy kGoldCoin{hex(0xfff08a), hex(0xffbf1f), hex(0xc98206)};
constexpr Candy kDarkDot{hex(0x6d5a66), hex(0x3b2d36), hex(0x21181e)};
constexpr Candy kSnow{hex(0xffffff), hex(0xe9eef5), hex(0xb7c0cc)};
constexpr Candy kLilac{hex(0xe4dfec), hex(0xbdb5cb), hex(0x8f86a0)};
}  // namespace candy

struct CandyStyle {
    double outline = 6;     // white outline, outside the body
    double rim = 2.5;       // thin dark line around the white outline
    double depth = 7;       // height of the lip under the body
    double shadowDy = 6;    // drop shadow offset
    double shadowBlur = 8;  // drop shadow softness
    double gloss = 0.38;    // strength of the top highlight
    bool lip = true;
};

// Draws a control whose body is `body`, spanning bodyTop..bodyBottom vertically.
void drawCandy(Canvas& canvas, const PathFn& body, double bodyTop, double bodyBottom,
               const Candy& colors, const CandyStyle& style = {});

// Space that the outline, lip and shadow need around a body, per side.
struct CandyMargins {
    double side;
    double top;
    double bottom;
};
CandyMargins candyMargins(const CandyStyle& style = {});

// A white glyph with an embossed shadow in `shadow`, drawn by `ink` in white on a mask.
void drawGlyph(Canvas& canvas, const std::function<void(cairo_t*)>& ink, Rgba shadow,
               double shadowDy = 4);

// Whole-sprite controls: the body fills the sprite less the margins.
struct Disc {
    double cx, cy, r;
};
Disc drawRoundButton(Canvas& canvas, const Candy& colors, const CandyStyle& style = {});
void drawPillButton(Canvas& canvas, const Candy& colors, const CandyStyle& style = {});

}  // namespace ts::artgen
