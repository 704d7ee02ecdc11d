// How a text sits in its rectangle: a label's style, and a drawn text's as the renderer gets it.
#pragma once

namespace ts {

enum class TextAlign { Left, Center, Right };

}  // namespace ts
