// Drawing functions of the individual sprites, grouped by where the game shows them; the
// catalog (SpriteCatalog) gives each one its file name, size and purpose.
#pragma once

#include <string>

#include "tools/artgen/Candy.h"
#include "tools/artgen/Canvas.h"

namespace ts::artgen::sprites {

// Controls.cpp
void pillButton(Canvas& c, const Candy& colors);
void roundButton(Canvas& c, const Candy& colors);
enum class Icon {
    kBack,
    kSettings,
    kShop,
    kShare,
    kMail,
    kSoundOn,
    kSoundOff,
    kMusicOn,
    kMusicOff,
    kVibrateOn,
    kVibrateOff,
    kPlay,
    kClose,
    kRate,
    kPlus,
    kHint,
    kVideo,
    kHome,
    kRetry,
    kNext,
    kShow,
    kPause
};
void iconButton(Canvas& c, Icon icon);

// Board.cpp: level play and rewards
void heart(Canvas& c, bool full);
void dot(Canvas& c, bool filled);
void star(Canvas& c, bool earned);
void ringMarker(Canvas& c);
void ringMissed(Canvas& c);
void wrongCross(Canvas& c);
void spark(Canvas& c);
void disc(Canvas& c);
void lock(Canvas& c);
void hintCoin(Canvas& c);
void videoGlyph(Canvas& c);
void introCard(Canvas& c);
void pictureFrame(Canvas& c);

// Screens.cpp: panels, bars and full-screen art
void panel(Canvas& c);
void ribbon(Canvas& c);
void dim(Canvas& c);
void headerBar(Canvas& c);
void scrollbar(Canvas& c, bool thumb);
void levelCard(Canvas& c);
void menuBackground(Canvas& c);
void splash(Canvas& c);

// Title.cpp
enum class Title { kEnglish, kChinese };
void title(Canvas& c, Title which);
// The title drawn into a 900 x 360 box whose top-left corner is at (x, y).
void titleAt(Canvas& c, Title which, double x, double y);
// The application's icon (two photos, one spot circled), filling a square canvas of any size.
void appIcon(Canvas& c);

}  // namespace ts::artgen::sprites
