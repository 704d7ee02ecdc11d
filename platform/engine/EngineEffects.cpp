// The per-frame advance of what moves on its own: animations, particles, layouts and scrolling
// viewports, labels that follow the language, and sounds that play on start.
#include "platform/audio/SoundChannel.h"
#include "platform/core/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/Label.h"
#include "platform/scene/ScrollView.h"

namespace ts {

void Engine::advanceEffects() {
    float dt = deltaTime();
    uint64_t rev = services_.localization().revision();
    std::vector<GridLayout*> grids;
    std::vector<ScrollView*> scrolls;
    walk(
        [&](Object& o) {
            for (const auto& c : o.components()) {
                Component* comp = c.get();
                if (auto* g = componentAs<GridLayout>(comp)) {
                    if (g->enabled) grids.push_back(g);
                } else if (auto* v = componentAs<ScrollView>(comp)) {
                    if (v->enabled) scrolls.push_back(v);
                } else if (auto* a = componentAs<Animator>(comp)) {
                    if (a->enabled) a->advance(dt);
                } else if (auto* p = componentAs<ParticleEmitter>(comp)) {
                    if (p->enabled) p->advance(dt);
                } else if (auto* l = componentAs<Label>(comp)) {
                    if (!l->term.empty() && l->termRevision != rev + 1) {
                        l->text = services_.localization().translate(l->term);
                        l->termRevision = rev + 1;
                    }
                } else if (auto* s = componentAs<SoundChannel>(comp)) {
                    if (s->playOnStart && !s->autoStarted_) {
                        s->autoStarted_ = true;
                        s->play();
                    }
                }
            }
        },
        true);
    // Layouts before viewports, so a viewport places content of its final size.
    for (auto it = grids.rbegin(); it != grids.rend(); ++it) (*it)->arrange();
    for (ScrollView* v : scrolls) v->advance(dt);
    // A recycled list shows the rows its viewport has just scrolled to.
    for (GridLayout* g : grids)
        if (g->recycles()) g->arrange();
}

}  // namespace ts
