// Comparing the reference picture with the translation's.
#pragma once

#include <string>

#include "render_scene.h"

// Largest difference allowed in one 8-bit channel. Both pictures come from
// the same rasteriser, so only arithmetic differs: transcendental functions
// and constants that esslc folded and printed with 8 significant digits.
constexpr int kChannelTolerance = 3;
// How many differing pixels a failure lists.
constexpr int kReportedPixels = 8;

// "" when every channel is within tolerance; otherwise the count of differing
// pixels and the first of them with both values.
std::string pictureDifferences(const Picture& reference, const Picture& translated);

// Whether the picture shows more than one colour: a shader whose picture is
// flat proves little about the translation.
bool hasDetail(const Picture& picture);
