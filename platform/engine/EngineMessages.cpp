// Messages from the Java side, queued by the bridge and delivered here on the main thread to
// an object by name and a method of its controllers by name.
#include "platform/core/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/java/GameMessages.h"
#include "platform/log/Log.h"

namespace ts {

void Engine::deliverJavaMessages() {
    for (const java::JavaMessage& m : java::takeMessages()) {
        Object* target = find(m.object);
        if (target == nullptr) {
            log::warning("message " + m.method + " for missing object '" + m.object + "'");
            continue;
        }
        bool delivered = false;
        for (const auto& c : target->components()) {
            auto* k = asController(c.get());
            if (k == nullptr) continue;
            if (const MethodInfo* mi = k->classInfo().method(m.method)) {
                delivered = true;
                Ref<Controller> alive(k);
                guarded(std::string(k->typeName()) + "." + m.method, [&] {
                    if (alive) mi->call(*k);
                });
            }
        }
        if (!delivered)
            log::warning("no receiver for message " + m.method + " on '" + m.object + "'");
    }
}

}  // namespace ts
