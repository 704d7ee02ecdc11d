/*
 * Turns the JSON text of a scene or template into live objects in two stages. First parse() (or
 * read(), which loads the text from disk) checks the whole document with Validator and returns an
 * immutable SceneFile, or null with an error message. Then build() walks that document with
 * Builder, creating objects and components and connecting their references at the end. Builder
 * relies on the checks Validator made and dereferences lookups without testing them, so a rule
 * loosened in one must be matched in the other. Both address objects by the same normalised paths,
 * and the first object at a path wins in both.
 */
#include "platform/loader/SceneLoader.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/audio/SoundChannel.h"
#include "platform/core/Controller.h"
#include "platform/core/World.h"
#include "platform/fx/Animator.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/physics2d/Colliders.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Button.h"
#include "platform/scene/GridLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/Label.h"
#include "platform/scene/LayoutRules.h"
#include "platform/scene/ScrollView.h"

namespace ts {

using Json = nlohmann::ordered_json;

namespace {

// Thrown by Validator::fail to abandon validation at the first error. The member where is the
// position in the JSON, such as /objects/0/pos, and parse() puts it in front of the message.
struct LoadError : std::runtime_error {
    std::string where;
    LoadError(std::string w, const std::string& what)
        : std::runtime_error(what), where(std::move(w)) {}
};

// The shapes a component field can take in JSON, as tested by Validator::value. Sprite, Sound and
// Clip are all strings, but each is looked up with its own file extensions. Triggers, Colors and
// Listeners are containers whose entries are checked one by one.
enum class Value {
    Number,
    Int,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    Sprite,
    Sound,
    Clip,
    Listeners,
    Triggers,
    Colors,
    Align
};

using Schema = std::map<std::string, Value, std::less<>>;

// The fields allowed for each built-in component. A type needs both an entry here and a branch in
// Builder::component: without the entry Validator looks for it among the registered classes, and
// without the branch Builder does. The kind given here is also what lets Builder convert a field
// without testing it. Fields listed here are all optional, as nothing checks for their absence.
const std::map<std::string, Schema, std::less<>>& builtinSchemas() {
    static const std::map<std::string, Schema, std::less<>> schemas = {
        {"Image",
         {{"sprite", Value::Sprite},
          {"color", Value::Color},
          {"raycast", Value::Bool},
          {"preserveAspect", Value::Bool}}},
        {"Label",
         {{"text", Value::String},
          {"term", Value::String},
          {"size", Value::Number},
          {"color", Value::Color},
          {"align", Value::Align},
          {"bold", Value::Bool},
          {"raycast", Value::Bool}}},
        {"Button", {{"interactable", Value::Bool}, {"onClick", Value::Listeners}}},
        {"BoxCollider2D",
         {{"size", Value::Vec2}, {"offset", Value::Vec2}, {"enabled", Value::Bool}}},
        {"CircleCollider2D",
         {{"radius", Value::Number}, {"offset", Value::Vec2}, {"enabled", Value::Bool}}},
        {"Animator", {{"triggers", Value::Triggers}}},
        {"GridLayout",
         {{"cellSize", Value::Vec2},
          {"spacing", Value::Vec2},
          {"columns", Value::Int},
          {"paddingTop", Value::Number},
          {"paddingBottom", Value::Number}}},
        {"ScrollView", {}},
        {"ParticleEmitter",
         {{"count", Value::Int},
          {"lifetime", Value::Number},
          {"speed", Value::Vec2},
          {"angle", Value::Number},
          {"spread", Value::Number},
          {"gravity", Value::Number},
          {"size", Value::Number},
          {"fade", Value::Bool},
          {"colors", Value::Colors},
          {"sprite", Value::Sprite}}},
        {"SoundChannel",
         {{"clip", Value::Sound},
          {"volume", Value::Number},
          {"loop", Value::Bool},
          {"playOnStart", Value::Bool}}},
    };
    return schemas;
}

// Both bounds are inclusive. Since each element is known to be a number afterwards, callers can
// compare elements or read them as float without a type error.
bool isVec(const Json& v, size_t minSize, size_t maxSize) {
    if (!v.is_array() || v.size() < minSize || v.size() > maxSize) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

// Validator uses this as a test and Builder as the conversion, so both accept the same spellings.
// That is why Builder can dereference the result directly.
std::optional<Color> parseColor(const Json& v) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        // Alpha starts at 255, so a colour written without it is opaque.
        unsigned vals[4] = {0, 0, 0, 255};
        // Each pass reads the two hex digits at 1 + 2i. With 7 characters i runs from 0 to 2 and
        // alpha keeps its default; with 9 it reaches 3 and alpha is read too. "#FF8000" gives 255,
        // 128, 0, 255, which becomes about 1, 0.502, 0, 1.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned x = 0;
            for (size_t k = 0; k < 2; ++k) {
                char c = s[1 + i * 2 + k];
                x <<= 4;
                if (c >= '0' && c <= '9')
                    x |= unsigned(c - '0');
                else if (c >= 'a' && c <= 'f')
                    x |= unsigned(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    x |= unsigned(c - 'A' + 10);
                else
                    return std::nullopt;
            }
            vals[i] = x;
        }
        return Color{vals[0] / 255.0f, vals[1] / 255.0f, vals[2] / 255.0f, vals[3] / 255.0f};
    }
    // The array form is taken as it is, without dividing by 255; three elements get an alpha of 1.
    if (isVec(v, 3, 4))
        return Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                     v.size() > 3 ? v[3].get<float>() : 1.0f};
    return std::nullopt;
}

// Missing trailing elements come from the fallback: a scale of [2, 3] with fallback {1, 1, 1}
// becomes 2, 3, 1. A key absent from the file arrives here as a JSON null and yields the whole
// fallback.
Vec3 vec3(const Json& v, Vec3 fallback) {
    if (!v.is_array()) return fallback;
    return {v.size() > 0 ? v[0].get<float>() : fallback.x,
            v.size() > 1 ? v[1].get<float>() : fallback.y,
            v.size() > 2 ? v[2].get<float>() : fallback.z};
}

// Unlike vec3 this reads two elements without looking at the size, so an array must already have
// passed isVec(v, 2, 2). A null, meaning an absent key, gives the fallback.
Vec2 vec2(const Json& v, Vec2 fallback) {
    if (!v.is_array()) return fallback;
    return {v[0].get<float>(), v[1].get<float>()};
}

// The objects of a file by path: "Root/Child" in scenes, "Child" (and "" for the root) in
// templates. The first object of a name wins, as a lookup by name would find it.
using PathIndex = std::map<std::string, const Json*, std::less<>>;

// Objects nested deeper than this are refused: the shipped scenes go 6 levels deep, and every
// level costs each frame's walks down the tree and the paths built for it.
constexpr int kMaxObjectDepth = 64;

// Walks parents before children, in file order, which is also the order in which Builder registers
// its objects; that keeps both agreeing on which of two equal paths wins. Children without a
// usable name are skipped here, and Validator reports them later.
void indexObjects(const Json& obj, const std::string& path, PathIndex& index, int depth = 1) {
    // emplace leaves an existing entry alone, so a later duplicate does not replace the first. The
    // stored pointer leads into the document, which must neither change nor go away while the
    // index is in use.
    index.emplace(path, &obj);
    if (depth >= kMaxObjectDepth) return;  // refused by the validation that follows
    if (auto it = obj.find("children"); it != obj.end() && it->is_array()) {
        for (const auto& c : *it) {
            if (!c.is_object() || !c.contains("name") || !c["name"].is_string()) continue;
            std::string name = c["name"].get<std::string>();
            indexObjects(c, path.empty() ? name : path + "/" + name, index, depth + 1);
        }
    }
}

// Brings the spellings of a path to the form used as an index key: "/Root/Child/" becomes
// "Root/Child", "./Child" becomes "Child", and "." or "/" becomes the empty path, which is the
// root of a template.
std::string normalisePath(std::string_view p) {
    while (!p.empty() && (p.front() == '/' || p.front() == '.')) {
        // A dot followed by anything but a slash belongs to the name, so ".Panel" keeps its dot.
        // "../Child" also stays whole, so it does not climb to a parent.
        if (p.front() == '.' && p.size() > 1 && p[1] != '/') break;
        p.remove_prefix(1);
    }
    while (!p.empty() && p.back() == '/') p.remove_suffix(1);
    return std::string(p);
}

PathIndex buildIndex(const Json& doc, bool isTemplate) {
    PathIndex index;
    // Runs before validation, so it must not assume the file's shape.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return index;
    for (const auto& root : doc["objects"]) {
        if (!root.is_object() || !root.contains("name") || !root["name"].is_string()) continue;
        // The root of a template gets the empty path, so its children's paths start at their own
        // names and do not depend on the root's name.
        indexObjects(root, isTemplate ? "" : root["name"].get<std::string>(), index);
    }
    return index;
}

// Checks one document against the format, the component schemas and the registered classes. The
// first error ends the check by exception, while missing asset files only add to warnings_. The
// index is built in the constructor, before any check, so that a reference can name an object that
// comes later in the file.
class Validator {
  public:
    Validator(Resources& res, const Json& doc, bool isTemplate)
        : res_(res), doc_(doc), isTemplate_(isTemplate), index_(buildIndex(doc, isTemplate)) {}

    // The order matters: reading a key of a const JSON object requires that the key exists, so
    // each member is tested for presence and type before it is used. The "objects" array in
    // particular is confirmed before its size is taken and before the objects are walked.
    void run() {
        if (!doc_.is_object()) fail("", "the file must hold a JSON object");
        for (const auto& [k, v] : doc_.items())
            if (k != "format" && k != "name" && k != "objects" && k != "back")
                fail("/" + k, "unknown member");
        if (!doc_.contains("format") || doc_["format"] != 1) fail("/format", "must be 1");
        if (doc_.contains("name") && !doc_["name"].is_string()) fail("/name", "must be a string");
        if (!doc_.contains("objects") || !doc_["objects"].is_array())
            fail("/objects", "must be an array");
        if (isTemplate_ && doc_["objects"].size() != 1)
            fail("/objects", "a template holds exactly one root object");
        // The paths in "back" belong to scenes only; a template that has the member is refused,
        // even with an empty array.
        if (auto it = doc_.find("back"); it != doc_.end()) {
            if (isTemplate_ || !it->is_array()) fail("/back", "must be an array of object paths");
            for (size_t i = 0; i < it->size(); ++i) {
                std::string at = "/back/" + std::to_string(i);
                const Json& p = (*it)[i];
                if (!p.is_string()) fail(at, "must be an object path");
                if (!index_.contains(normalisePath(p.get<std::string>())))
                    fail(at, "no object at path '" + p.get<std::string>() + "'");
            }
        }
        for (size_t i = 0; i < doc_["objects"].size(); ++i)
            object(doc_["objects"][i], "/objects/" + std::to_string(i));
    }

  private:
    // Never returns, so the code after a failed test can rely on the tested condition, for example
    // on a found iterator or a pointer that is not null.
    [[noreturn]] void fail(const std::string& where, const std::string& what) {
        throw LoadError(where, what);
    }

    // Checks one object and then its children, extending the JSON position as it goes. Roots count
    // as depth 1, so an object at depth 64 passes and one at 65 is refused before its children are
    // visited.
    void object(const Json& o, const std::string& at, int depth = 1) {
        if (!o.is_object()) fail(at, "an object must be a JSON object");
        if (depth > kMaxObjectDepth)
            fail(at, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        static const std::set<std::string, std::less<>> keys = {
            "name", "tag", "active", "pos", "scale", "size", "components", "children", "landscape"};
        for (const auto& [k, v] : o.items())
            if (!keys.contains(k)) fail(at + "/" + k, "unknown member of an object");
        if (!o.contains("name") || !o["name"].is_string())
            fail(at + "/name", "every object needs a name");
        if (o.contains("tag") && !o["tag"].is_string()) fail(at + "/tag", "must be a string");
        if (o.contains("active") && !o["active"].is_boolean())
            fail(at + "/active", "must be true or false");
        if (o.contains("pos") && !isVec(o["pos"], 2, 3))
            fail(at + "/pos", "must be [x, y] or [x, y, z]");
        if (o.contains("scale") && !isVec(o["scale"], 2, 3))
            fail(at + "/scale", "must be [x, y] or [x, y, z]");
        if (o.contains("size") && !isVec(o["size"], 2, 2))
            fail(at + "/size", "must be [width, height]");
        // The object itself is passed along because one layout rule depends on its components.
        // They have not been checked at this point, so hasComponent has to cope with malformed
        // ones.
        if (o.contains("landscape")) landscape(o, o["landscape"], at + "/landscape");
        if (o.contains("components")) {
            if (!o["components"].is_array()) fail(at + "/components", "must be an array");
            for (size_t i = 0; i < o["components"].size(); ++i)
                component(o["components"][i], at + "/components/" + std::to_string(i));
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) fail(at + "/children", "must be an array");
            for (size_t i = 0; i < o["children"].size(); ++i)
                object(o["children"][i], at + "/children/" + std::to_string(i), depth + 1);
        }
    }

    void landscape(const Json& o, const Json& l, const std::string& at) {
        if (!l.is_object()) fail(at, "must be an object of layout rules");
        for (const auto& [k, v] : l.items()) {
            std::string here = at + "/" + k;
            if (k == "anchorMin" || k == "anchorMax") {
                // isVec comes first so that the comparisons after it see two numbers. Both ends of
                // the range are allowed.
                if (!isVec(v, 2, 2) || v[0] < 0 || v[0] > 1 || v[1] < 0 || v[1] > 1)
                    fail(here, "expected [x, y] from 0 to 1");
            } else if (k == "pos" || k == "size" || k == "scale") {
                value(v, Value::Vec2, here);
            } else if (k == "fit") {
                // Zero is refused here as well as negative numbers, unlike for "size" and "scale",
                // which take any two numbers.
                if (!isVec(v, 2, 2) || v[0] <= 0 || v[1] <= 0)
                    fail(here, "expected a [width, height] greater than 0");
            } else if (k == "active") {
                value(v, Value::Bool, here);
            } else if (k == "match") {
                if (!v.is_string()) fail(here, "expected an object path");
                // The path is looked up in scenes only. In a template it need only be a string, so
                // a path with no matching object there passes.
                if (!isTemplate_) target(v, here);
            } else if (k == "minColumns") {
                // The number must be written as an integer: 1 and 100 pass, while 0, 101 and 2.0
                // are refused. Builder can therefore use 0 to mean that the rule is absent.
                if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100)
                    fail(here, "expected a whole number from 1 to 100");
                if (!hasComponent(o, "GridLayout")) fail(here, "only a GridLayout has columns");
            } else {
                fail(here, "unknown layout rule");
            }
        }
    }

    // Built-in types keep their fields beside "type", while registered controller classes keep
    // theirs inside "fields". The built-in names are tried first, so a registered class of the
    // same name would not be reached.
    void component(const Json& c, const std::string& at) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(at, "a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        const auto& schemas = builtinSchemas();
        if (auto it = schemas.find(type); it != schemas.end()) {
            for (const auto& [k, v] : c.items()) {
                if (k == "type") continue;
                auto f = it->second.find(k);
                if (f == it->second.end()) fail(at + "/" + k, "unknown field of " + type);
                value(v, f->second, at + "/" + k);
            }
            return;
        }
        const ClassInfo* info = ClassRegistry::instance().find(type);
        if (info == nullptr) fail(at + "/type", "unknown component type '" + type + "'");
        for (const auto& [k, v] : c.items())
            if (k != "type" && k != "fields") fail(at + "/" + k, "unknown member of a controller");
        // Stands in for an absent "fields", so that the required fields below are still checked.
        // It is const like the value it alternates with, which lets the conditional give a
        // reference instead of a copy.
        const Json empty = Json::object();
        const Json& fields = c.contains("fields") ? c["fields"] : empty;
        if (!fields.is_object()) fail(at + "/fields", "must be an object");
        for (const auto& [k, v] : fields.items()) {
            const FieldInfo* f = info->field(k);
            if (f == nullptr)
                fail(at + "/fields/" + k, "class " + type + " has no field '" + k + "'");
            field(*f, v, at + "/fields/" + k);
        }
        // Runs over the class rather than the file, since a field left out of the file would not
        // show up in the loop above.
        for (const FieldInfo& f : info->fields)
            if (f.required && !fields.contains(f.name))
                fail(at + "/fields", "required field " + type + "." + f.name + " is not bound");
    }

    // The result is never null, because an unknown path throws. Callers use it to look at the JSON
    // of the object they refer to.
    const Json* target(const Json& v, const std::string& at) {
        if (!v.is_string()) fail(at, "expected an object path");
        auto it = index_.find(normalisePath(v.get<std::string>()));
        if (it == index_.end()) fail(at, "no object at path '" + v.get<std::string>() + "'");
        return it->second;
    }

    // The object asked about may stand later in the file and not be checked yet, so each entry is
    // tested for its shape before its type is read. Names are compared exactly.
    static bool hasComponent(const Json& obj, std::string_view type) {
        if (!obj.contains("components")) return false;
        for (const auto& c : obj["components"])
            if (c.is_object() && c.contains("type") && c["type"] == type) return true;
        return false;
    }

    // Maps a controller field's kind to the JSON shape it needs. For a Component field it is not
    // enough that the object exists: it must also list a component of the declared type.
    void field(const FieldInfo& f, const Json& v, const std::string& at) {
        switch (f.kind) {
            case FieldKind::Object:
                target(v, at);
                break;
            case FieldKind::Component: {
                const Json* obj = target(v, at);
                if (!hasComponent(*obj, f.componentType))
                    fail(at, "object '" + v.get<std::string>() + "' has no " + f.componentType);
                break;
            }
            case FieldKind::Sprite:
                value(v, Value::Sprite, at);
                break;
            case FieldKind::Clip:
                // A Clip field of a controller is a sound, which Builder loads as an AudioClip.
                // Value::Clip is something else, the JSON clip of an Animator trigger.
                value(v, Value::Sound, at);
                break;
            case FieldKind::Int:
                value(v, Value::Int, at);
                break;
            case FieldKind::Float:
                value(v, Value::Number, at);
                break;
            case FieldKind::Bool:
                value(v, Value::Bool, at);
                break;
            case FieldKind::String:
                value(v, Value::String, at);
                break;
        }
    }

    // Checks one value and, for containers, calls itself or listener() for each entry with the
    // entry's key or index added to the position. A wrong shape throws.
    void value(const Json& v, Value kind, const std::string& at) {
        switch (kind) {
            case Value::Number:
                if (!v.is_number()) fail(at, "expected a number");
                break;
            case Value::Int:
                // Depends on how the number is written: 3 passes but 3.0 does not. Number above
                // accepts both.
                if (!v.is_number_integer()) fail(at, "expected an integer");
                break;
            case Value::Bool:
                if (!v.is_boolean()) fail(at, "expected true or false");
                break;
            case Value::String:
                if (!v.is_string()) fail(at, "expected a string");
                break;
            case Value::Vec2:
                if (!isVec(v, 2, 2)) fail(at, "expected [x, y]");
                break;
            case Value::Vec3:
                if (!isVec(v, 2, 3)) fail(at, "expected [x, y, z]");
                break;
            case Value::Color:
                if (!parseColor(v)) fail(at, "expected [r, g, b, a] from 0 to 1 or \"#RRGGBBAA\"");
                break;
            case Value::Align:
                if (!v.is_string() || (v != "left" && v != "center" && v != "right"))
                    fail(at, "expected \"left\", \"center\" or \"right\"");
                break;
            case Value::Sprite:
                if (!v.is_string()) fail(at, "expected a sprite path");
                if (!Resources::isSafePath(v.get<std::string>())) fail(at, "unsafe path");
                // A file that cannot be found does not stop the load: the scene stays valid and
                // the message is logged once validation has succeeded. Sounds and clips below are
                // treated the same way.
                if (!res_.resolve(v.get<std::string>(), {".png", ""}))
                    warnings_.push_back(at + ": missing sprite '" + v.get<std::string>() + "'");
                break;
            case Value::Sound:
                if (!v.is_string()) fail(at, "expected a sound path");
                if (!Resources::isSafePath(v.get<std::string>())) fail(at, "unsafe path");
                if (!res_.resolve(v.get<std::string>(), {".wav", ".ogg", ""}))
                    warnings_.push_back(at + ": missing sound '" + v.get<std::string>() + "'");
                break;
            case Value::Clip:
                if (!v.is_string()) fail(at, "expected a clip path");
                if (!Resources::isSafePath(v.get<std::string>())) fail(at, "unsafe path");
                if (!res_.resolve(v.get<std::string>(), {".json", ""}))
                    warnings_.push_back(at + ": missing clip '" + v.get<std::string>() + "'");
                break;
            case Value::Triggers:
                if (!v.is_object()) fail(at, "expected {\"Trigger\": \"clip path\"}");
                for (const auto& [k, c] : v.items()) value(c, Value::Clip, at + "/" + k);
                break;
            case Value::Colors:
                if (!v.is_array()) fail(at, "expected an array of colours");
                for (size_t i = 0; i < v.size(); ++i)
                    value(v[i], Value::Color, at + "/" + std::to_string(i));
                break;
            case Value::Listeners:
                if (!v.is_array()) fail(at, "expected an array of listeners");
                for (size_t i = 0; i < v.size(); ++i) listener(v[i], at + "/" + std::to_string(i));
                break;
        }
    }

    // Proves everything that Builder::bind later takes for granted: the target exists, the class
    // is registered and has the method, and the target carries a component of that class.
    void listener(const Json& l, const std::string& at) {
        if (!l.is_object() || !l.contains("target") || !l.contains("method") ||
            !l["method"].is_string())
            fail(at, "a listener is {\"target\": path, \"method\": \"Class.Method\"}");
        for (const auto& [k, v] : l.items())
            if (k != "target" && k != "method") fail(at + "/" + k, "unknown member of a listener");
        const Json* obj = target(l["target"], at + "/target");
        std::string m = l["method"].get<std::string>();
        // The split is at the first dot, as in bind: "Shop.Open" gives class "Shop" and method
        // "Open", and any further dots would stay in the method name.
        size_t dot = m.find('.');
        if (dot == std::string::npos) fail(at + "/method", "expected \"Class.Method\"");
        std::string cls = m.substr(0, dot);
        const ClassInfo* info = ClassRegistry::instance().find(cls);
        if (info == nullptr) fail(at + "/method", "unknown class '" + cls + "'");
        if (info->method(m.substr(dot + 1)) == nullptr)
            fail(at + "/method", "class " + cls + " has no method '" + m.substr(dot + 1) + "'");
        if (!hasComponent(*obj, cls))
            fail(at + "/target", "object '" + l["target"].get<std::string>() + "' has no " + cls);
    }

  public:
    // Filled during run() and read by parse() afterwards. If run() throws, these are dropped and
    // only the error is reported.
    std::vector<std::string> warnings_;

  private:
    Resources& res_;
    // Held by reference, so the document must outlive the validator and stay unchanged, as index_
    // points into it.
    const Json& doc_;
    bool isTemplate_;
    PathIndex index_;
};

// Builds objects and components; bindings wait until the whole tree exists.
class Builder {
  public:
    Builder(World& world, const SceneFile& file) : world_(world), file_(file) {}

    // Creates every object and component first and only then binds, because a field or listener
    // may refer to an object that comes later in the file. The roots are returned in file order.
    std::vector<Object*> run(Object* parent) {
        std::vector<Object*> roots;
        for (const auto& root : file_.doc["objects"]) {
            std::string name = root["name"].get<std::string>();
            // Starts with the same path that buildIndex gives the root, so a reference that passed
            // validation finds its object here.
            roots.push_back(&object(root, parent, file_.isTemplate ? "" : name));
        }
        for (auto& p : pending_) bind(p);
        return roots;
    }

  private:
    // Null when the path names no object of the file being built.
    Object* resolveObject(std::string_view path) {
        auto it = objects_.find(normalisePath(path));
        return it == objects_.end() ? nullptr : it->second;
    }
    Sprite sprite(std::string_view path) { return world_.resources().sprite(path); }
    AudioClip clip(std::string_view path) { return world_.resources().audioClip(path); }

    static std::string text(const Json& v) {
        if (!v.is_string()) throw std::runtime_error("expected a string");
        return v.get<std::string>();
    }

    Object* objectAt(const Json& v) {
        std::string path = text(v);
        Object* o = resolveObject(path);
        if (o == nullptr) throw std::runtime_error("no object at path '" + path + "'");
        return o;
    }

    // The scene value in the form its field's kind stores.
    FieldValue fieldValue(FieldKind kind, const Json& v) {
        // Only the member that belongs to the kind is set. The type tests below repeat what
        // Validator::field has already checked for the same kinds.
        FieldValue out;
        switch (kind) {
            case FieldKind::Object:
            // Both kinds hand over the object found at the path; which component is wanted plays
            // no part here.
            case FieldKind::Component:
                out.object = objectAt(v);
                break;
            case FieldKind::Sprite:
                out.sprite = sprite(text(v));
                break;
            case FieldKind::Clip:
                out.clip = clip(text(v));
                break;
            case FieldKind::Bool:
                if (!v.is_boolean()) throw std::runtime_error("expected true or false");
                out.flag = v.get<bool>();
                break;
            case FieldKind::Int:
                if (!v.is_number_integer()) throw std::runtime_error("expected an integer");
                out.integer = v.get<long long>();
                break;
            case FieldKind::Float:
                if (!v.is_number()) throw std::runtime_error("expected a number");
                out.number = v.get<double>();
                break;
            case FieldKind::String:
                out.text = text(v);
                break;
        }
        return out;
    }

    // A component whose references wait for the end of run(), with the JSON that describes them.
    // Both pointers are used again in bind, so the component and the document must still be in
    // place by then.
    struct Pending {
        Component* component;
        const Json* json;
    };

    // Creates the object and registers its path before descending, so parents exist before their
    // children and the first object at a path keeps it. The name is read without a test, since
    // validation requires one on every object.
    Object& object(const Json& j, Object* parent, const std::string& path) {
        Object& o = world_.createObject(j["name"].get<std::string>(), parent);
        objects_.emplace(path, &o);
        if (j.contains("tag")) o.setTag(j["tag"].get<std::string>());
        if (j.contains("active")) o.setActive(j["active"].get<bool>());
        // value() gives a null for a missing key, which the vector helpers turn into the fallback.
        // A missing scale is therefore 1 on each axis, not 0.
        o.localPosition = vec3(j.value("pos", Json()), {});
        o.localScale = vec3(j.value("scale", Json()), {1, 1, 1});
        o.size = vec2(j.value("size", Json()), {});
        if (j.contains("components"))
            for (const auto& c : j["components"]) component(o, c);
        // Applied once the object has its own position, scale, size and components, and before its
        // children are created.
        if (j.contains("landscape")) landscape(o, j["landscape"]);
        if (j.contains("children"))
            for (const auto& c : j["children"]) {
                std::string name = c["name"].get<std::string>();
                object(c, &o, path.empty() ? name : path + "/" + name);
            }
        return o;
    }

    // An absent rule stays distinct from one that is written as zero: no key gives nullopt, while
    // [0, 0] gives a vector.
    static std::optional<Vec2> rule(const Json& l, const char* key) {
        if (!l.contains(key)) return std::nullopt;
        return vec2(l[key], {});
    }

    void landscape(Object& o, const Json& l) {
        auto& rules = o.add<LayoutRules>();
        rules.anchorMin = rule(l, "anchorMin");
        rules.anchorMax = rule(l, "anchorMax");
        rules.pos = rule(l, "pos");
        rules.size = rule(l, "size");
        rules.scale = rule(l, "scale");
        rules.fit = rule(l, "fit");
        if (l.contains("active")) rules.active = l["active"].get<bool>();
        rules.match = normalisePath(l.value("match", std::string()));
        // 0 means there is no rule, as validation accepts only 1 to 100.
        rules.minColumns = l.value("minColumns", 0);
        // Called last, when the object's own values and all the rules have been set.
        rules.keepPortrait();
    }

    // Adds one component and fills in what the file gives. Values that refer to other objects are
    // not read here: Buttons and controllers are put in pending_ for that.
    void component(Object& o, const Json& c) {
        std::string type = c["type"].get<std::string>();
        // Reads an optional value. Many calls pass the new component's own value as the default,
        // so a field left out of the file keeps what the component was constructed with.
        auto num = [&](const char* k, float d) { return c.contains(k) ? c[k].get<float>() : d; };
        auto flag = [&](const char* k, bool d) { return c.contains(k) ? c[k].get<bool>() : d; };
        if (type == "Image") {
            auto& img = o.add<Image>();
            if (c.contains("sprite")) img.sprite = sprite(c["sprite"].get<std::string>());
            if (c.contains("color")) img.color = *parseColor(c["color"]);
            img.raycastTarget = flag("raycast", true);
            img.preserveAspect = flag("preserveAspect", false);
        } else if (type == "Label") {
            auto& l = o.add<Label>();
            l.text = c.value("text", std::string());
            l.term = c.value("term", std::string());
            l.fontSize = num("size", l.fontSize);
            if (c.contains("color")) l.color = *parseColor(c["color"]);
            std::string a = c.value("align", std::string("center"));
            l.align = a == "left"    ? TextAlign::Left
                      : a == "right" ? TextAlign::Right
                                     : TextAlign::Center;
            l.bold = flag("bold", false);
            // Labels do not take raycasts unless told to, whereas an Image does by default.
            l.raycastTarget = flag("raycast", false);
        } else if (type == "Button") {
            auto& b = o.add<Button>();
            b.interactable = flag("interactable", true);
            pending_.push_back({&b, &c});
        } else if (type == "BoxCollider2D") {
            auto& b = o.add<BoxCollider2D>();
            b.size = vec2(c.value("size", Json()), b.size);
            b.offset = vec2(c.value("offset", Json()), b.offset);
            b.enabled = flag("enabled", true);
        } else if (type == "CircleCollider2D") {
            auto& b = o.add<CircleCollider2D>();
            b.radius = num("radius", b.radius);
            b.offset = vec2(c.value("offset", Json()), b.offset);
            b.enabled = flag("enabled", true);
        } else if (type == "Animator") {
            auto& a = o.add<Animator>();
            if (c.contains("triggers"))
                for (const auto& [k, v] : c["triggers"].items())
                    a.triggers[k] = world_.resources().clip(v.get<std::string>());
        } else if (type == "GridLayout") {
            auto& g = o.add<GridLayout>();
            g.cellSize = vec2(c.value("cellSize", Json()), g.cellSize);
            g.spacing = vec2(c.value("spacing", Json()), g.spacing);
            g.columns = c.value("columns", g.columns);
            g.paddingTop = num("paddingTop", g.paddingTop);
            g.paddingBottom = num("paddingBottom", g.paddingBottom);
        } else if (type == "ScrollView") {
            o.add<ScrollView>();
        } else if (type == "ParticleEmitter") {
            auto& p = o.add<ParticleEmitter>();
            p.count = c.value("count", p.count);
            p.lifetime = num("lifetime", p.lifetime);
            if (c.contains("speed")) {
                // The pair is a range, not a direction: [50, 120] sets speedMin to 50 and speedMax
                // to 120.
                p.speedMin = c["speed"][0].get<float>();
                p.speedMax = c["speed"][1].get<float>();
            }
            p.angle = num("angle", p.angle);
            p.spread = num("spread", p.spread);
            p.gravity = num("gravity", p.gravity);
            p.size = num("size", p.size);
            p.fade = flag("fade", p.fade);
            if (c.contains("colors")) {
                // The colours in the file replace the emitter's own list rather than extend it, so
                // an empty array leaves it with none.
                p.colors.clear();
                for (const auto& col : c["colors"]) p.colors.push_back(*parseColor(col));
            }
            if (c.contains("sprite")) p.sprite = sprite(c["sprite"].get<std::string>());
        } else if (type == "SoundChannel") {
            auto& s = o.add<SoundChannel>();
            if (c.contains("clip")) s.clip = clip(c["clip"].get<std::string>());
            s.setVolume(num("volume", 1.0f));
            s.loop = flag("loop", false);
            s.playOnStart = flag("playOnStart", false);
        } else {
            // Not null here: validation refuses a type that is neither built in nor registered.
            const ClassInfo* info = ClassRegistry::instance().find(type);
            auto ctrl = info->create();
            // The reference is taken before the pointer is moved into the object, since ctrl is
            // empty afterwards and pending_ still needs the controller.
            Controller& ref = *ctrl;
            o.attach(std::move(ctrl));
            pending_.push_back({&ref, &c});
        }
    }

    // Connects one waiting component. The lookups are used without null tests because Validator
    // has resolved the same paths, classes, methods and fields against the same document.
    void bind(const Pending& p) {
        if (auto* b = dynamic_cast<Button*>(p.component)) {
            if (!p.json->contains("onClick")) return;
            for (const auto& l : (*p.json)["onClick"]) {
                Object* target = resolveObject(l["target"].get<std::string>());
                std::string m = l["method"].get<std::string>();
                std::string cls = m.substr(0, m.find('.'));
                auto* ctrl = dynamic_cast<Controller*>(target->getByType(cls));
                b->addListener(*ctrl, *ctrl->classInfo().method(m.substr(m.find('.') + 1)));
            }
            return;
        }
        // The cast is unchecked and holds because component() queues only Buttons and controllers,
        // and Buttons have returned above. Any other type added to pending_ needs its own branch
        // before this line.
        auto* ctrl = static_cast<Controller*>(p.component);
        if (!p.json->contains("fields")) return;
        for (const auto& [k, v] : (*p.json)["fields"].items()) {
            const FieldInfo& f = *ctrl->classInfo().field(k);
            f.bind(*ctrl, fieldValue(f.kind, v));
        }
    }

    World& world_;
    // Also held by reference: the pending JSON pointers lead into this file's document.
    const SceneFile& file_;
    // Objects by path, filled as they are created. It corresponds to the validator's index, with
    // live objects in place of JSON.
    std::map<std::string, Object*, std::less<>> objects_;
    std::vector<Pending> pending_;
};

}  // namespace

// Returns null on any failure and describes it in error, which may itself be null. A file that is
// returned has passed validation, which is the precondition of build().
std::shared_ptr<const SceneFile> SceneLoader::parse(Resources& resources, std::string_view text,
                                                    std::string displayName, bool isTemplate,
                                                    std::string* error) {
    auto file = std::make_shared<SceneFile>();
    file->displayName = std::move(displayName);
    file->isTemplate = isTemplate;
    // Checked before parsing, as for every other JSON file: everything after walks the tree
    // recursively.
    if (JsonNode::nestingDepth(text) > JsonNode::kMaxDepth) {
        if (error)
            *error = file->displayName + ": bad JSON: nesting deeper than " +
                     std::to_string(JsonNode::kMaxDepth) + " levels";
        return nullptr;
    }
    try {
        file->doc = Json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = file->displayName + ": bad JSON: " + e.what();
        return nullptr;
    }
    // Refers to file->doc directly, so the document must be parsed and in its final place before
    // this line.
    Validator v(resources, file->doc, isTemplate);
    try {
        // LoadError derives from std::runtime_error, so its handler has to come before the general
        // one or the position would be lost. An empty position is shown as "/", and a typical
        // message reads "Menu: /objects/0/pos: must be [x, y] or [x, y, z]".
        v.run();
    } catch (const LoadError& e) {
        if (error)
            *error = file->displayName + ": " + (e.where.empty() ? "/" : e.where) + ": " + e.what();
        return nullptr;
    } catch (const std::exception& e) {
        if (error) *error = file->displayName + ": " + e.what();
        return nullptr;
    }
    for (const auto& w : v.warnings_) log::warning(file->displayName + ": " + w);
    // Read only after validation, outside the try block: value() would throw if the document were
    // not an object or the name not a string.
    file->name = file->doc.value("name", std::string());
    // Stored in normalised form, the same form as the keys the paths were checked against.
    if (auto it = file->doc.find("back"); it != file->doc.end())
        for (const auto& p : *it) file->back.push_back(normalisePath(p.get<std::string>()));
    return file;
}

// Reads the whole file and hands it to parse(), so an unreadable file is reported in the same way
// as bad content: null and a message that starts with displayName.
std::shared_ptr<const SceneFile> SceneLoader::read(Resources& resources,
                                                   const std::filesystem::path& path,
                                                   std::string displayName, bool isTemplate,
                                                   std::string* error) {
    // Binary mode passes the bytes on unchanged, without any newline translation by the platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = displayName + ": cannot read " + path.string();
        return nullptr;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // The temporary string lives until parse() returns, which is long enough, as the parsed
    // document keeps its own copies of the text.
    return parse(resources, s.str(), std::move(displayName), isTemplate, error);
}

// Expects a file that came from parse(), since nothing is validated again here. The file is only
// read and the Builder is local to the call, so one template can be built many times, each time
// with new objects. A template gives exactly one root.
std::vector<Object*> SceneLoader::build(World& world, const SceneFile& file, Object* parent) {
    Builder b(world, file);
    return b.run(parent);
}

}  // namespace ts
