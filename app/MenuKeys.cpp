#include "app/MenuKeys.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonHitTest.h"
#include "platform/scene/Image.h"
#include "platform/scene/ScrollView.h"

namespace {

// Around the button's art, in layout units: the gap to its edge and the widths of the two bands
// (a light one with a dark edge either side, so the ring shows on any background). Its corners
// follow the picture's (a round button gets a round ring); a button without a picture gets
// kPlainRadius.
constexpr float kRingGap = 4.0f;
constexpr float kRingLight = 8.0f;
constexpr float kRingDark = 3.0f;
constexpr float kPlainRadius = 12.0f;
constexpr ts::Color kLight{1.0f, 0.84f, 0.2f, 1.0f};
constexpr ts::Color kDark{0.16f, 0.09f, 0.03f, 0.9f};
constexpr const char* kDiscSprite = "ui/disc";
constexpr float kDiscFill = 14.5f / 16.0f;  // the disc's radius in its 32-pixel picture

ts::Vec2 centre(const ts::Object& o) {
    return o.worldPosition().xy();
}

ts::Vec2 halfExtent(const ts::Object& o) {
    ts::Vec3 s = o.worldScale();
    return {std::abs(o.size.x * s.x) * 0.5f, std::abs(o.size.y * s.y) * 0.5f};
}

// A band of `width` along a rounded rectangle (half extents `half`, corner radius `r`, all in
// world units): straight runs as plain rectangles, the corners as discs along the arcs.
void roundedBand(std::vector<ts::DrawItem>& out, ts::Vec2 c, ts::Vec2 half, float r, float width,
                 ts::Color color, const ts::SpriteData* disc) {
    auto rect = [&](ts::Vec2 at, ts::Vec2 h) {
        ts::DrawItem d;
        d.kind = ts::DrawItem::Kind::Sprite;
        d.center = at;
        d.halfSize = h;
        d.color = color;
        out.push_back(d);
    };
    const float w = width * 0.5f;
    const float runX = half.x - r, runY = half.y - r;
    if (runX > 0) {
        rect({c.x, c.y + half.y}, {runX, w});
        rect({c.x, c.y - half.y}, {runX, w});
    }
    if (runY > 0) {
        rect({c.x - half.x, c.y}, {w, runY});
        rect({c.x + half.x, c.y}, {w, runY});
    }
    if (disc == nullptr || r <= 0) return;
    // Discs a third of the band apart make a smooth arc.
    const int steps = std::max(3, static_cast<int>(std::ceil(1.5708f * r / (width / 3.0f))));
    for (int corner = 0; corner < 4; ++corner) {
        const float sx = corner % 2 == 0 ? 1.0f : -1.0f;
        const float sy = corner < 2 ? 1.0f : -1.0f;
        const ts::Vec2 at{c.x + sx * runX, c.y + sy * runY};
        for (int i = 0; i <= steps; ++i) {
            const float a = 1.5708f * static_cast<float>(i) / static_cast<float>(steps);
            ts::DrawItem d;
            d.kind = ts::DrawItem::Kind::Sprite;
            d.sprite = disc;
            d.center = {at.x + sx * r * std::cos(a), at.y + sy * r * std::sin(a)};
            d.halfSize = ts::Vec2{w, w} * (1.0f / kDiscFill);
            d.color = color;
            out.push_back(d);
        }
    }
}

}  // namespace

bool MenuKeys::keyDown(int code, bool shift) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
            back();
            return true;
        case SDLK_AC_BACK:
            if (!back() && systemBack_) {
                ts::log::info("back: handed to the system");
                systemBack_();
            }
            return true;
        case SDLK_TAB:
            move(shift ? Move::Previous : Move::Next);
            return true;
        case SDLK_UP:
            move(Move::Up);
            return true;
        case SDLK_DOWN:
            move(Move::Down);
            return true;
        case SDLK_LEFT:
            move(Move::Left);
            return true;
        case SDLK_RIGHT:
            move(Move::Right);
            return true;
        case SDLK_PAGEUP:
            return scroll(Scroll::PageUp);
        case SDLK_PAGEDOWN:
            return scroll(Scroll::PageDown);
        case SDLK_HOME:
            return scroll(Scroll::Home);
        case SDLK_END:
            return scroll(Scroll::End);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return press();
        default:
            return false;
    }
}

bool MenuKeys::canReach(const ts::Button& b) const {
    const ts::Object& o = b.object();
    if (!b.enabled || !b.interactable || !o.activeInHierarchy()) return false;
    ts::Vec2 at = engine_.services().camera().worldToScreen(o.worldPosition());
    const ts::Camera& cam = engine_.services().camera();
    if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(cam.screenWidth()) ||
        at.y > static_cast<float>(cam.screenHeight()))
        return false;
    return ts::buttonAt(engine_, at) == &b;
}

std::vector<ts::Button*> MenuKeys::reachable() const {
    std::vector<ts::Button*> out;
    engine_.walk(
        [&](ts::Object& o) {
            if (auto* b = o.get<ts::Button>(); b != nullptr && canReach(*b)) out.push_back(b);
        },
        true);
    // Rows of 40 layout units (0.4 world units), so buttons of one row read left to right.
    auto row = [](const ts::Button* b) { return std::lround(-centre(b->object()).y / 0.4f); };
    std::stable_sort(out.begin(), out.end(), [&](const ts::Button* a, const ts::Button* b) {
        long ra = row(a);
        long rb = row(b);
        if (ra != rb) return ra < rb;
        return centre(a->object()).x < centre(b->object()).x;
    });
    return out;
}

void MenuKeys::click(ts::Button& b) {
    // As a tap on it would: the pressed button is the selected object during its callbacks.
    engine_.ui().setCurrentSelected(&b.object());
    b.click();
}

bool MenuKeys::back() {
    ts::Button* best = nullptr;
    size_t bestOrder = 0;
    for (const std::string& path : engine_.scene().back) {
        ts::Object* o = engine_.findPath(path);
        auto* b = o != nullptr ? o->get<ts::Button>() : nullptr;
        if (b == nullptr || !canReach(*b)) continue;
        // Of the reachable ones, the one drawn last is on top.
        size_t order = 0;
        size_t i = 0;
        engine_.walk(
            [&](ts::Object& x) {
                ++i;
                if (&x == o) order = i;
            },
            true);
        if (best == nullptr || order > bestOrder) {
            best = b;
            bestOrder = order;
        }
    }
    if (best == nullptr) {
        ts::log::info("back: nothing to go back to here");
        return false;
    }
    ts::log::info("back: " + best->object().name());
    click(*best);
    return true;
}

void MenuKeys::move(Move m) {
    std::vector<ts::Button*> all = reachable();
    if (all.empty()) {
        focus_ = {};
        return;
    }
    ts::Object* current = focused();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](ts::Button* b) { return &b->object() == current; });
    if (it == all.end()) {
        // The first key shows the ring on the first button (the last one for Shift+Tab).
        focus_ = ts::Ref<ts::Object>(m == Move::Previous ? &all.back()->object()
                                                         : &all.front()->object());
        return;
    }
    if (m == Move::Next || m == Move::Previous) {
        auto i = static_cast<size_t>(it - all.begin());
        size_t n = all.size();
        i = m == Move::Next ? (i + 1) % n : (i + n - 1) % n;
        focus_ = ts::Ref<ts::Object>(&all[i]->object());
        return;
    }
    // The nearest button in that direction, straying sideways counting twice as far.
    ts::Vec2 from = centre(*current);
    ts::Vec2 dir = m == Move::Up     ? ts::Vec2{0, 1}
                   : m == Move::Down ? ts::Vec2{0, -1}
                   : m == Move::Left ? ts::Vec2{-1, 0}
                                     : ts::Vec2{1, 0};
    ts::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (ts::Button* b : all) {
        if (&b->object() == current) continue;
        ts::Vec2 d = centre(b->object()) - from;
        float along = d.x * dir.x + d.y * dir.y;
        float aside = std::abs(d.x * dir.y - d.y * dir.x);
        if (along <= 1e-3f) continue;
        float score = along + 2.0f * aside;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best != nullptr) {
        focus_ = ts::Ref<ts::Object>(&best->object());
        return;
    }
    // At the edge of a list that scrolls: bring the next row in, the next key reaches it.
    if (dir.y != 0)
        for (ts::Object* p = current->parent(); p != nullptr; p = p->parent())
            if (auto* sv = p->get<ts::ScrollView>(); sv != nullptr && sv->maxOffset() > 0) {
                sv->scrollRows(dir.y > 0 ? -1.0f : 1.0f);
                break;
            }
}

bool MenuKeys::scroll(Scroll s) {
    // The list the focus ring is in, else the tallest one on screen with something to scroll.
    ts::ScrollView* list = nullptr;
    if (ts::Object* f = focused())
        for (ts::Object* p = f->parent(); p != nullptr && list == nullptr; p = p->parent())
            if (auto* sv = p->get<ts::ScrollView>(); sv != nullptr && sv->maxOffset() > 0)
                list = sv;
    if (list == nullptr)
        engine_.walk(
            [&](ts::Object& o) {
                auto* sv = o.get<ts::ScrollView>();
                if (sv == nullptr || !sv->enabled || sv->maxOffset() <= 0) return;
                if (list == nullptr || o.size.y > list->object().size.y) list = sv;
            },
            true);
    if (list == nullptr) return false;
    switch (s) {
        case Scroll::PageUp:
            list->scrollPages(-1.0f);
            break;
        case Scroll::PageDown:
            list->scrollPages(1.0f);
            break;
        case Scroll::Home:
            list->scrollTo(0.0f);
            break;
        case Scroll::End:
            list->scrollTo(list->maxOffset());
            break;
    }
    return true;
}

bool MenuKeys::press() {
    ts::Object* o = focused();
    auto* b = o != nullptr ? o->get<ts::Button>() : nullptr;
    if (b == nullptr || !canReach(*b)) return false;
    click(*b);
    return true;
}

ts::Object* MenuKeys::focused() const {
    ts::Object* o = focus_.get();
    if (o == nullptr) return nullptr;
    auto* b = o->get<ts::Button>();
    // A button that a panel now covers, or that was disabled, loses the ring.
    return b != nullptr && canReach(*b) ? o : nullptr;
}

ArtShape MenuKeys::shapeOf(const ts::SpriteData& art) const {
    auto [it, fresh] = shapes_.try_emplace(art.path());
    if (fresh) {
        // Read once from the pixels; a picture that was not decoded goes back to that.
        const bool decoded = art.isDecoded();
        it->second = measureArtShape(art.surface());
        if (!decoded) art.releasePixels();
    }
    return it->second;
}

std::vector<ts::DrawItem> MenuKeys::ring() const {
    std::vector<ts::DrawItem> out;
    ts::Object* o = focused();
    if (o == nullptr) return out;
    if (!disc_) disc_ = engine_.services().resources().sprite(kDiscSprite);
    const float u = 0.01f;  // world units per layout unit
    ts::Vec2 c = centre(*o);
    ts::Vec2 half = halfExtent(*o);
    float radius = kPlainRadius * u;
    // Around what the button's picture draws, as the draw list places it.
    if (auto* img = o->get<ts::Image>(); img != nullptr && img->enabled && img->sprite) {
        const ts::SpriteData& art = *img->sprite;
        if (img->preserveAspect && art.width() > 0 && art.height() > 0) {
            const float aspect = static_cast<float>(art.width()) / static_cast<float>(art.height());
            if (half.x / std::max(half.y, 1e-6f) > aspect)
                half.x = half.y * aspect;
            else
                half.y = half.x / aspect;
        }
        const ArtShape s = shapeOf(art);
        const ts::Vec2 min{c.x - half.x + s.left * 2 * half.x,
                           c.y + half.y - s.bottom * 2 * half.y};
        const ts::Vec2 max{c.x - half.x + s.right * 2 * half.x, c.y + half.y - s.top * 2 * half.y};
        radius = s.radius * 2 * half.x;
        c = (min + max) * 0.5f;
        half = (max - min) * 0.5f;
    }
    // The path runs through the middle of the light band.
    const float out1 = (kRingGap + kRingLight * 0.5f) * u;
    const float reach = (kRingGap + kRingLight + kRingDark) * u;
    half = half + ts::Vec2{out1, out1};
    radius += out1;
    // Kept inside the window: a button at its edge gets a ring that hugs the edge's side.
    const ts::Camera& cam = engine_.services().camera();
    const float visW = static_cast<float>(cam.screenWidth()) * 0.5f / cam.pixelsPerUnit();
    const float visH = static_cast<float>(cam.screenHeight()) * 0.5f / cam.pixelsPerUnit();
    const float margin = reach - out1;
    float left = std::max(c.x - half.x, -visW + margin);
    float right = std::min(c.x + half.x, visW - margin);
    float bottom = std::max(c.y - half.y, -visH + margin);
    float top = std::min(c.y + half.y, visH - margin);
    c = {(left + right) * 0.5f, (bottom + top) * 0.5f};
    half = {std::max(0.0f, (right - left) * 0.5f), std::max(0.0f, (top - bottom) * 0.5f)};
    const float r = std::min({half.x, half.y, radius});
    const ts::SpriteData* disc = disc_ ? disc_.get() : nullptr;
    roundedBand(out, c, half, r, (kRingLight + 2 * kRingDark) * u, kDark, disc);
    roundedBand(out, c, half, r, kRingLight * u, kLight, disc);
    return out;
}
