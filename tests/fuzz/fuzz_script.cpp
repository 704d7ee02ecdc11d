// The automation script parser: any text gives commands or one error with its line number.
#include <cstdint>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = script::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.error) {
        (void)parsed.error->text();
        if (!parsed.commands.empty()) __builtin_trap();  // a bad line runs nothing
    }
    for (size_t i = 1; i < parsed.commands.size(); ++i)
        if (parsed.commands[i].time < parsed.commands[i - 1].time) __builtin_trap();
    return 0;
}
