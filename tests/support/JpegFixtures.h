// Test pictures the app's own encoder cannot make: four-channel (ink) JPEGs, written with
// libjpeg the way print programs and scanners write them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

enum class InkJpeg {
  PlainCmyk,  // CMYK as given, no Adobe marker
  AdobeCmyk,  // Adobe marker, ink stored inverted (255 - value), no colour transform
  AdobeYcck,  // Adobe marker, inverted ink transformed to YCCK
};

// `ink`: width x height pixels of four bytes (C, M, Y, K; 255 is full ink), top row
// first. Quality 95, no subsampling, so flat colours come back close.
std::vector<std::uint8_t> MakeInkJpeg(std::span<const std::uint8_t> ink, int width, int height, InkJpeg kind);

}  // namespace testsupport
