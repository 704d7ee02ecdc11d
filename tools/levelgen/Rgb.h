// A colour of the flat picture palette, with the brightness measure the checker also uses.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ts::levelgen {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1

    static constexpr Rgb hex(std::uint32_t v) {
        return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
    }
    // Rec. 601 weights, the same the checker applies to 8-bit pixels.
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    Rgb shade(double f) const {
        return {std::clamp(r * f, 0.0, 1.0), std::clamp(g * f, 0.0, 1.0),
                std::clamp(b * f, 0.0, 1.0)};
    }
    Rgb mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    bool operator==(const Rgb&) const = default;
};

}  // namespace ts::levelgen
