// Handles to content that every layer passes around: a picture (its pixels decoded on demand)
// and an audio clip, both shared and immutable. What they hold is in SpriteData.h; a header that
// only stores or passes a handle includes this one.
#pragma once

#include <memory>

namespace ts {

class SpriteData;
struct AudioClipData;

using Sprite = std::shared_ptr<const SpriteData>;
using AudioClip = std::shared_ptr<const AudioClipData>;

}  // namespace ts
