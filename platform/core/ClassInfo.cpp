/*
 * Finds a controller class's fields and methods by name and keeps the process-wide table of
 * classes. The registry object holds no data: its methods work on one function-local map.
 */
#include "platform/core/ClassInfo.h"

#include <map>

namespace ts {

namespace {
std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() {
    static std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> table;
    return table;
}
}  // namespace

const FieldInfo* ClassInfo::field(std::string_view n) const {
    // The first match wins if two fields share a name.
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(std::string_view n) const {
    for (const auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(std::unique_ptr<ClassInfo> info) {
    std::string name = info->name;
    // Replaces and frees an earlier entry of the same name, so pointers to that one dangle.
    classes()[name] = std::move(info);
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : it->second.get();
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : classes()) out.push_back(k);
    return out;
}

}  // namespace ts
