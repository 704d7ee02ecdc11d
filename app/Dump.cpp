#include "app/Dump.h"

#include <fstream>

#include "platform/engine/Api.h"
#include "platform/engine/Engine.h"
#include "platform/log/WholeFile.h"
#include "platform/scene/Label.h"

namespace dump {

nlohmann::ordered_json state(ts::Engine& engine) {
    using J = nlohmann::ordered_json;
    J active = J::array();
    J labels = J::object();
    engine.walk(
        [&](ts::Object& o) {
            std::string path = o.path();
            active.push_back(path);
            if (auto* l = o.get<ts::Label>(); l != nullptr && l->enabled) labels[path] = l->text;
        },
        true);
    // Bindings of every live controller, active or not: a panel's script is bound while hidden.
    // The first controller of a class in drawing order speaks for its class.
    J bindings = J::object();
    engine.walk(
        [&](ts::Object& o) {
            for (const auto& c : o.components()) {
                auto* ctrl = dynamic_cast<const ts::Controller*>(c.get());
                if (ctrl == nullptr) continue;
                const ts::ClassInfo& info = ctrl->classInfo();
                for (const ts::FieldInfo& f : info.fields) {
                    if (!f.boundObject) continue;
                    std::string key = info.name + "." + f.name;
                    if (bindings.contains(key)) continue;
                    ts::Object* bound = f.boundObject(*ctrl);
                    bindings[key] = bound != nullptr ? J(bound->path()) : J(nullptr);
                }
            }
        },
        false);
    J store = J::object();
    for (const auto& [key, value] : engine.services().store().values()) store[key] = value;
    return J{{"time", engine.time()},
             {"scene", {{"index", engine.scene().index}, {"name", engine.scene().name}}},
             {"active", std::move(active)},
             {"labels", std::move(labels)},
             {"bindings", std::move(bindings)},
             {"store", std::move(store)}};
}

bool write(ts::Engine& engine, const std::filesystem::path& file, std::string& error) {
    // A reader polling for the file never sees half of it.
    return ts::writeWholeFile(file, state(engine).dump(2) + "\n", error);
}

}  // namespace dump
