#include "tools/artgen/SpriteCatalog.h"

#include <sstream>

#include "tools/artgen/Sprites.h"

namespace ts::artgen {

namespace {

using sprites::Icon;

SpriteEntry icon(std::string name, int size, Icon which, std::string use) {
    return {std::move(name), size, size, std::move(use),
            [which](Canvas& c) { sprites::iconButton(c, which); }};
}

std::vector<SpriteEntry> buildCatalog() {
    using namespace sprites;
    std::vector<SpriteEntry> all = {
        // Wide buttons; the label is drawn over them at run time.
        {"btn_green", 420, 140, "primary wide button (play, yes, next level, watch video)",
         [](Canvas& c) { pillButton(c, candy::kGreen); }},
        {"btn_blue", 420, 140, "secondary wide button (later, retry, share)",
         [](Canvas& c) { pillButton(c, candy::kBlue); }},
        {"btn_grey", 420, 140, "neutral wide button (no thanks, cancel)",
         [](Canvas& c) { pillButton(c, candy::kGrey); }},
        {"btn_red", 420, 140, "danger wide button (exit yes)",
         [](Canvas& c) { pillButton(c, candy::kRed); }},
        {"btn_round", 160, 160, "plain round button background for a custom icon",
         [](Canvas& c) { roundButton(c, candy::kBlue); }},
        icon("btn_back", 160, Icon::kBack, "back to the previous screen"),
        icon("btn_settings", 160, Icon::kSettings, "opens the settings panel"),
        icon("btn_shop", 160, Icon::kShop, "opens the shop panel (gift box)"),
        icon("btn_share", 160, Icon::kShare, "shares the store page"),
        icon("btn_mail", 160, Icon::kMail, "support e-mail"),
        icon("btn_sound_on", 160, Icon::kSoundOn, "sound toggle, on (Son)"),
        icon("btn_sound_off", 160, Icon::kSoundOff, "sound toggle, off (Soff)"),
        icon("btn_music_on", 160, Icon::kMusicOn, "music toggle, on (Mon)"),
        icon("btn_music_off", 160, Icon::kMusicOff, "music toggle, off (Moff)"),
        icon("btn_vibrate_on", 160, Icon::kVibrateOn, "vibration toggle, on (Von)"),
        icon("btn_vibrate_off", 160, Icon::kVibrateOff, "vibration toggle, off (Voff)"),
        icon("btn_play", 360, Icon::kPlay, "large play button of the home screen"),
        icon("btn_close", 120, Icon::kClose, "closes a panel; sits on a panel's corner"),
        icon("btn_rate", 160, Icon::kRate, "opens the rate-us panel"),
        icon("btn_hint", 160, Icon::kHint, "hint button of level play (light bulb)"),
        icon("btn_video", 160, Icon::kVideo, "watch a video for hints"),
        icon("btn_home", 160, Icon::kHome, "back to the home screen (win and lose panels)"),
        icon("btn_retry", 160, Icon::kRetry, "play the level again"),
        icon("btn_next", 160, Icon::kNext, "next level"),
        icon("btn_show", 160, Icon::kShow, "shows the differences missed (lose panel)"),
        icon("btn_pause", 160, Icon::kPause, "pauses the level (level play's bottom bar)"),
        icon("icon_plus", 80, Icon::kPlus, "small \"+\" next to the hint counter, opens the shop"),
        // Level play.
        {"heart_red", 90, 90, "a heart still left (HeartRed)", [](Canvas& c) { heart(c, true); }},
        {"heart_white", 90, 90, "a heart lost (HeartWhite); outlined, reads on light ground",
         [](Canvas& c) { heart(c, false); }},
        {"dot_black", 50, 50, "progress dot, difference not yet found (DotBlack)",
         [](Canvas& c) { dot(c, false); }},
        {"dot_white", 50, 50, "progress dot, difference found (Dotwhite)",
         [](Canvas& c) { dot(c, true); }},
        {"star", 90, 90, "earned star (level cards, win panel, header)",
         [](Canvas& c) { star(c, true); }},
        {"star_empty", 90, 90, "star not earned", [](Canvas& c) { star(c, false); }},
        {"ring_marker", 120, 120,
         "difference marker shown on a find; bright ring with a dark edge for any picture",
         [](Canvas& c) { ringMarker(c); }},
        {"ring_missed", 120, 120,
         "a difference that was not found, shown after a loss; dashed double ring in magenta, "
         "told from the found ring by its shape as well as its colour",
         [](Canvas& c) { ringMissed(c); }},
        {"wrong_cross", 120, 120, "flashes where a tap missed", [](Canvas& c) { wrongCross(c); }},
        {"disc", 32, 32, "plain white disc, tinted at run time (the focus ring's round corners)",
         [](Canvas& c) { disc(c); }},
        {"spark", 32, 32, "particle for explosions and fireworks; white, tint at run time",
         [](Canvas& c) { spark(c); }},
        {"icon_video", 96, 96, "camera glyph to lay on a wide button (\"watch a video\")",
         [](Canvas& c) { videoGlyph(c); }},
        {"icon_lock", 100, 120, "lock overlay of a level card (LockImg)",
         [](Canvas& c) { lock(c); }},
        {"icon_hint_coin", 120, 120, "hint coin of the reward animation and the hint counter",
         [](Canvas& c) { hintCoin(c); }},
        {"intro_card", 1042, 763,
         "intro overlay over a picture; label \"Find 5 differences\" centred at (521, 447) in "
         "a 680 x 180 area, below the magnifier badge",
         [](Canvas& c) { introCard(c); }},
        {"picture_frame", 1082, 803,
         "white mount behind a 1042 x 763 picture, centred on it (10 px border)",
         [](Canvas& c) { pictureFrame(c); }},
        // Screens.
        {"panel_large", 900, 1000,
         "panel card (win, lose, settings, shop); 9-slice: borders 100 px left, top and right, 110 "
         "px bottom",
         [](Canvas& c) { panel(c); }},
        {"panel_small", 800, 600,
         "small panel card (exit, no internet, rate us, video offer); 9-slice as panel_large",
         [](Canvas& c) { panel(c); }},
        {"panel_ribbon", 640, 130,
         "title ribbon on a panel's top edge; title text centred at "
         "(320, 50)",
         [](Canvas& c) { ribbon(c); }},
        {"dim", 16, 16, "screen dimmer behind panels; stretch over the canvas",
         [](Canvas& c) { dim(c); }},
        {"header_bar", 1080, 200,
         "top bar of level play and level selection; content band y 0..160",
         [](Canvas& c) { headerBar(c); }},
        {"scroll_track", 28, 160, "track of a list's scrollbar; stretch along the list",
         [](Canvas& c) { scrollbar(c, false); }},
        {"scroll_thumb", 28, 160, "thumb of a list's scrollbar; stretched to the part shown",
         [](Canvas& c) { scrollbar(c, true); }},
        {"level_card", 300, 330,
         "level button: thumbnail 260 x 190 at (20, 20) from the top left, number and stars "
         "in the band y 226..300",
         [](Canvas& c) { levelCard(c); }},
        {"title_en", 900, 360, "title art of the English layout (TitleDefault)",
         [](Canvas& c) { title(c, Title::kEnglish); }},
        {"title_zh", 900, 360, "title art of the Chinese layout (TitleChina)",
         [](Canvas& c) { title(c, Title::kChinese); }},
        {"menu_bg", 1080, 1920, "background of home and level selection",
         [](Canvas& c) { menuBackground(c); }},
        {"splash", 1080, 1920, "splash screen with the logo", [](Canvas& c) { splash(c); }},
        {"app_icon", 256, 256, "the application's icon (the window's icon)",
         [](Canvas& c) { appIcon(c); }},
    };
    return all;
}

}  // namespace

const std::vector<SpriteEntry>& spriteCatalog() {
    static const std::vector<SpriteEntry> catalog = buildCatalog();
    return catalog;
}

const SpriteEntry* findSprite(const std::string& name) {
    for (const SpriteEntry& s : spriteCatalog()) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

std::vector<unsigned char> renderSprite(const SpriteEntry& entry) {
    Canvas canvas(entry.width, entry.height);
    entry.draw(canvas);
    return canvas.pngBytes();
}

std::vector<unsigned char> renderAppIcon(int size) {
    Canvas canvas(size, size);
    sprites::appIcon(canvas);
    return canvas.pngBytes();
}

std::string spriteReadme() {
    std::ostringstream out;
    out << "# UI sprites\n\n"
           "Generated by `tools/artgen` (do not edit by hand; run the `ui_art` target after\n"
           "changing the generator). Every sprite is drawn at 1x: its pixel size is its size\n"
           "in layout units on the 1080 x 1920 canvas. Buttons carry no text; labels are laid\n"
           "over them at run time.\n\n"
           "Style: rounded candy-like controls with a top-to-bottom gradient, a glossy top\n"
           "highlight, a darker lip below, a white outline ringed by a thin dark line and a\n"
           "soft drop shadow; warm peach and cream backgrounds; one dark brown (#5b3a29) for\n"
           "ink. Button colours: green primary, blue secondary, grey neutral and \"off\", red\n"
           "danger, yellow hints, orange shop, purple video, pink rate. An \"off\" toggle is\n"
           "grey and its glyph is crossed by a slash.\n\n"
           "| file | size | use |\n|---|---|---|\n";
    for (const SpriteEntry& s : spriteCatalog()) {
        out << "| " << s.name << ".png | " << s.width << " x " << s.height << " | " << s.use
            << " |\n";
    }
    return out.str();
}

}  // namespace ts::artgen
