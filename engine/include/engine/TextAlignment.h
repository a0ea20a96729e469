#pragma once

namespace engine {

/// Where lines sit across a label's box.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
/// Where the block of lines sits down a label's box.
enum class TextVAlignment { TOP, CENTER, BOTTOM };

}  // namespace engine
