// The generator behind every random choice of the generated sounds.
#pragma once

#include "tools/common/SplitMix64.h"

namespace ts::sfxgen {

using Random = ts::tools::SplitMix64;

}  // namespace ts::sfxgen
