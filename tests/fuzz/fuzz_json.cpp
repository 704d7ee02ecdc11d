// The lenient JSON reader: any bytes give a value or an error, never a crash or a hang.
#include <cstdint>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace {

void walk(const ts::JsonNode& node, int depth) {
    (void)node.asInt();
    (void)node.asFloat();
    (void)node.asString();
    (void)node.asBool();
    if (depth > 64) return;
    for (const auto& key : node.keys()) walk(node[key], depth + 1);
    for (size_t i = 0; i < node.count() && node.isArray(); ++i) walk(node[i], depth + 1);
    (void)node["pos"][0]["x"].asInt();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::log::setStderrEnabled(false);
    std::string error;
    auto node =
        ts::JsonNode::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (node) walk(*node, 0);
    return 0;
}
