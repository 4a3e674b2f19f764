/*
 * Compares two RGBA pictures pixel by pixel and describes where they part, and checks whether one
 * picture varies at all. Sizes are compared first because the loop indexes both buffers by the
 * reference's length. Neither function changes its input.
 */
#include "picture_comparison.h"

#include <cstdlib>

namespace {

constexpr int kChannels = 4;

std::string pixelText(const Picture& picture, std::size_t offset) {
  std::string text = "(";
  for (int c = 0; c < kChannels; ++c)
    text += (c ? ", " : "") + std::to_string(picture.rgba[offset + static_cast<std::size_t>(c)]);
  return text + ")";
}

}  // namespace

std::string pictureDifferences(const Picture& reference, const Picture& translated) {
  if (reference.rgba.size() != translated.rgba.size()) return "the pictures differ in size\n";
  std::string report;
  int differing = 0;
  for (std::size_t offset = 0; offset < reference.rgba.size(); offset += kChannels) {
    bool same = true;
    for (int c = 0; c < kChannels; ++c) {
      const std::size_t i = offset + static_cast<std::size_t>(c);
      // A difference of 3 still passes and 4 does not; one such channel marks the whole pixel.
      if (std::abs(int(reference.rgba[i]) - int(translated.rgba[i])) > kChannelTolerance) same = false;
    }
    if (same) continue;
    // The count goes on past the limit, so the headline total covers pixels that are not listed.
    if (differing++ < kReportedPixels) {
      const std::size_t pixel = offset / kChannels;
      report += "  pixel (" + std::to_string(pixel % kPictureSize) + ", " + std::to_string(pixel / kPictureSize) +
                "): ES 2.0 " + pixelText(reference, offset) + ", desktop " + pixelText(translated, offset) + "\n";
    }
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ by more than " + std::to_string(kChannelTolerance) +
         " in a channel (x, y from the bottom left):\n" + report;
}

bool hasDetail(const Picture& picture) {
  // Compares each byte exactly with the same channel of the first pixel, for example byte 6 with
  // byte 2. A picture of one pixel or none has no detail.
  for (std::size_t i = kChannels; i < picture.rgba.size(); ++i)
    if (picture.rgba[i] != picture.rgba[i % kChannels]) return true;
  return false;
}
