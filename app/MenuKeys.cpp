#include "app/MenuKeys.h"

#include <SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Button.h"
#include "platform/scene/ButtonHitTest.h"
#include "platform/scene/ScrollView.h"

namespace {

// Around the button, in layout units: the gap to its edge and the widths of the two bands (a
// dark one outside a light one, so the ring shows on any background).
constexpr float kRingGap = 10.0f;
constexpr float kRingLight = 9.0f;
constexpr float kRingDark = 5.0f;
constexpr ts::Color kLight{1.0f, 0.84f, 0.2f, 1.0f};
constexpr ts::Color kDark{0.16f, 0.09f, 0.03f, 0.9f};

ts::Vec2 centre(const ts::Object& o) {
    return o.worldPosition().xy();
}

ts::Vec2 halfExtent(const ts::Object& o) {
    ts::Vec3 s = o.worldScale();
    return {std::abs(o.size.x * s.x) * 0.5f, std::abs(o.size.y * s.y) * 0.5f};
}

// Four bands around a rectangle, `from` to `to` world units outside its edge.
void frame(std::vector<ts::DrawItem>& out, ts::Vec2 c, ts::Vec2 half, float from, float to,
           ts::Color color) {
    float w = to - from;
    float mid = (from + to) * 0.5f;
    auto band = [&](ts::Vec2 at, ts::Vec2 h) {
        ts::DrawItem d;
        d.kind = ts::DrawItem::Kind::Sprite;
        d.center = at;
        d.halfSize = h;
        d.color = color;
        out.push_back(d);
    };
    band({c.x, c.y + half.y + mid}, {half.x + to, w * 0.5f});
    band({c.x, c.y - half.y - mid}, {half.x + to, w * 0.5f});
    band({c.x - half.x - mid, c.y}, {w * 0.5f, half.y + from});
    band({c.x + half.x + mid, c.y}, {w * 0.5f, half.y + from});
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

std::vector<ts::DrawItem> MenuKeys::ring() const {
    std::vector<ts::DrawItem> out;
    ts::Object* o = focused();
    if (o == nullptr) return out;
    ts::Vec2 c = centre(*o);
    ts::Vec2 half = halfExtent(*o);
    float u = 0.01f;  // world units per layout unit
    frame(out, c, half, kRingGap * u, (kRingGap + kRingLight + kRingDark) * u, kDark);
    frame(out, c, half, kRingGap * u, (kRingGap + kRingLight) * u, kLight);
    return out;
}
