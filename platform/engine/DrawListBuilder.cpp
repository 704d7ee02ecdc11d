/*
 * Turns one walk over the world's active objects into a flat list of draw items. The walk's order
 * is the drawing order, and each object adds its image, the light over it, its text and then its
 * particles. World places are worked out on the way down with a stack of ancestors, which also
 * passes on whether an object sits on the held or lit button. Every item goes through one
 * visibility test before it is kept. Sprite pointers are borrowed from the components, so the list
 * must be used while those live.
 */
#include "platform/engine/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Camera.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/resources/SpriteData.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"

namespace ts {

std::vector<DrawItem> DrawListBuilder::build(const World& world, const ButtonLook& look) {
    const Camera& camera = world.camera();
    std::vector<DrawItem> items;
    // Items wholly outside the screen or their viewport are left out: a list of a thousand
    // level buttons draws only the dozen on screen.
    const Vec3 screenMin = camera.screenToWorld({0.0f, 0.0f});
    const Vec3 screenMax = camera.screenToWorld(
        {static_cast<float>(camera.screenWidth()), static_cast<float>(camera.screenHeight())});
    auto visible = [&](const DrawItem& d, const World::Clip* clip) {
        float hx = std::abs(d.halfSize.x);
        float hy = std::abs(d.halfSize.y);
        Vec2 min{screenMin.x, screenMin.y};
        Vec2 max{screenMax.x, screenMax.y};
        // Inside a viewport, only the part that is also on screen counts.
        if (clip != nullptr) {
            min = {std::max(min.x, clip->min.x), std::max(min.y, clip->min.y)};
            max = {std::min(max.x, clip->max.x), std::min(max.y, clip->max.y)};
        }
        // Text may run past its layout rect, so its half width is taken generously from the byte
        // count: 10 bytes at size 2 reach 20 units each way. Too wide merely keeps an unseen item;
        // too narrow would drop visible text.
        if (d.kind == DrawItem::Kind::Text) hx = std::max(hx, d.fontSize * d.text.size());
        return d.center.x + hx >= min.x && d.center.x - hx <= max.x && d.center.y + hy >= min.y &&
               d.center.y - hy <= max.y;
    };
    auto push = [&](DrawItem&& d, const World::Clip* clip) {
        if (!visible(d, clip)) return;
        if (clip != nullptr) {
            d.clipped = true;
            d.clipMin = clip->min;
            d.clipMax = clip->max;
        }
        items.push_back(std::move(d));
    };
    // The walk goes down from the roots, so every object's world place is its parent's (still
    // on this stack) and its own step: one step each, however deep the tree.
    // Whether it sits on the held or the lit button goes down the same stack.
    struct Placed {
        const Object* object;
        Vec3 position, scale;
        bool held, lit;
    };
    std::vector<Placed> up;
    // A held button and all on it shrink towards its centre and darken.
    const Vec3 heldAt = look.pressed != nullptr ? look.pressed->worldPosition() : Vec3{};
    auto shade = [](DrawItem& d) {
        d.color.r *= ButtonLook::kPressedShade;
        d.color.g *= ButtonLook::kPressedShade;
        d.color.b *= ButtonLook::kPressedShade;
    };
    world.walkClipped([&](Object& o, const World::Clip* clip) {
        while (!up.empty() && up.back().object != o.parent()) up.pop_back();
        // The top of the stack is now this object's parent, or the stack is empty. For a root, the
        // local place is the world place.
        Vec3 c = o.localPosition;
        Vec3 s = o.localScale;
        if (!up.empty()) {
            // A parent at x 2 with scale 0.5 puts a child with local x 4 at x 4.
            c = up.back().position + Vec3::mul(up.back().scale, o.localPosition);
            s = Vec3::mul(up.back().scale, o.localScale);
        } else if (o.parent() != nullptr) {
            // The parent was not on the stack, so the full world place is asked for instead.
            c = o.worldPosition();
            s = o.worldScale();
        }
        const bool held = &o == look.pressed || (!up.empty() && up.back().held);
        const bool lit = &o == look.hovered || (!up.empty() && up.back().lit);
        // Stored before the shrink below: children work from unshrunk places and are then shrunk
        // once themselves. Storing the shrunk values would shrink them again at every level.
        up.push_back({&o, c, s, held, lit});
        if (held) {
            const float k = ButtonLook::kPressedScale;
            // With the button's centre at x 1, a child at x 3 moves to 1 + 2 * 0.93 = 2.86.
            c = {heldAt.x + (c.x - heldAt.x) * k, heldAt.y + (c.y - heldAt.y) * k, c.z};
            s = {s.x * k, s.y * k, s.z};
        }
        Vec2 half{o.size.x * s.x * 0.5f, o.size.y * s.y * 0.5f};
        if (auto* img = o.get<Image>(); img != nullptr && img->enabled && img->color.a > 0.0f) {
            DrawItem d;
            d.kind = DrawItem::Kind::Sprite;
            d.sprite = img->sprite.get();
            d.center = c.xy();
            d.halfSize = half;
            if (img->preserveAspect && img->sprite != nullptr && img->sprite->height() > 0) {
                float aspect = float(img->sprite->width()) / float(img->sprite->height());
                float ax = std::abs(half.x);
                float ay = std::abs(half.y);
                // Fits the picture inside the rect: half sizes 2 by 1 with a square picture become
                // 1 by 1. The lower bound on the height avoids dividing by zero, and copysign
                // keeps a mirrored object mirrored.
                if (ax / std::max(ay, 1e-6f) > aspect)
                    d.halfSize.x = std::copysign(ay * aspect, half.x);
                else
                    d.halfSize.y = std::copysign(ax / aspect, half.y);
            }
            d.color = img->color;
            if (auto* b = o.get<Button>(); b != nullptr && !b->interactable) {
                // A button that cannot be pressed looks it.
                d.color.r *= 0.78f;
                d.color.g *= 0.78f;
                d.color.b *= 0.78f;
                d.color.a *= 0.5f;
            }
            if (held) shade(d);
            // The lit button: its art once more, added on top.
            DrawItem light;
            // Held wins over lit. The copy is taken before d is moved into the list, and it shares
            // d's rectangle, so both are kept or dropped together.
            if (lit && !held) {
                light = d;
                light.additive = true;
                light.color = {ButtonLook::kHoverLight, ButtonLook::kHoverLight,
                               ButtonLook::kHoverLight, d.color.a};
            }
            push(std::move(d), clip);
            if (light.additive) push(std::move(light), clip);
        }
        if (auto* l = o.get<Label>();
            l != nullptr && l->enabled && !l->text.empty() && l->color.a > 0.0f) {
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.center = c.xy();
            d.halfSize = half;
            d.color = l->color;
            d.text = l->text;
            // Only the vertical scale sizes the font; a mirrored object still gets a positive
            // size.
            d.fontSize = l->fontSize * std::abs(s.y);
            d.align = l->align;
            d.bold = l->bold;
            if (held) shade(d);
            push(std::move(d), clip);
        }
        if (auto* p = o.get<ParticleEmitter>(); p != nullptr && p->enabled) {
            for (const auto& part : p->particles()) {
                DrawItem d;
                d.kind = DrawItem::Kind::Particle;
                d.sprite = p->sprite.get();
                // Particles use the emitter's own positions and size, so the object's scale and
                // the held look leave them alone.
                d.center = part.position;
                d.halfSize = {p->size * 0.5f, p->size * 0.5f};
                d.color = part.color;
                // At age 1.5 of a life of 2, a quarter of the alpha is left; past its life a
                // particle stays at zero.
                if (p->fade) d.color.a *= std::clamp(1.0f - part.age / part.life, 0.0f, 1.0f);
                push(std::move(d), clip);
            }
        }
    });
    return items;
}

}  // namespace ts
