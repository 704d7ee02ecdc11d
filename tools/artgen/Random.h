// The generator behind every random choice of the generated art.
#pragma once

#include "tools/common/SplitMix64.h"

namespace ts::artgen {

using Random = ts::tools::SplitMix64;

}  // namespace ts::artgen
