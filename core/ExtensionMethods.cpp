/*
 * Rotates 2D vectors, cuts UTF-8 text by characters, stops routines and converts texture pixels.
 * The four cutting functions share one path: CharacterStarts turns the text into a table of byte
 * offsets, and Offset checks the count against it before a slice is taken. A character here is a
 * code point, so a letter and a combining mark count as two.
 */
#include "core/ExtensionMethods.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Byte offsets of each character's start, plus the end.
std::vector<std::size_t> CharacterStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < s.size()) {
    starts.push_back(i);
    const auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // Also keeps s[i + k] below within the text when the last sequence is cut short.
    if (i + length > s.size()) length = 1;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) length = 1;
    i += length;
  }
  // The extra entry makes n characters give n + 1 offsets: "aé" gives 0, 1, 3.
  starts.push_back(s.size());
  return starts;
}

// The byte offset after `num` characters, checked against the text's length.
std::size_t Offset(const std::vector<std::size_t>& starts, int num, const char* call) {
  const std::size_t characters = starts.size() - 1;
  if (num < 0 || static_cast<std::size_t>(num) > characters)
    throw std::out_of_range(std::string(call) + ": " + std::to_string(num) + " characters of a text of " +
                            std::to_string(characters));
  return starts[static_cast<std::size_t>(num)];
}

}  // namespace

engine::Vector2 ExtensionMethods::Rotate(const engine::Vector2& v, float degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

std::string ExtensionMethods::CutLeft(std::string_view s, int num) {
  return std::string(s.substr(Offset(CharacterStarts(s), num, "CutLeft")));
}

std::string ExtensionMethods::Left(std::string_view s, int num) {
  return std::string(s.substr(0, Offset(CharacterStarts(s), num, "Left")));
}

std::string ExtensionMethods::CutRight(std::string_view s, int num) {
  const auto starts = CharacterStarts(s);
  // Called for its range check alone; without it a count above the length would wrap the unsigned
  // index below.
  Offset(starts, num, "CutRight");
  // For "aé" and 1 the index is 3 - 1 - 1 = 1, so the cut is at byte 1 and "a" remains.
  return std::string(s.substr(0, starts[starts.size() - 1 - static_cast<std::size_t>(num)]));
}

std::string ExtensionMethods::Right(std::string_view s, int num) {
  const auto starts = CharacterStarts(s);
  Offset(starts, num, "Right");
  return std::string(s.substr(starts[starts.size() - 1 - static_cast<std::size_t>(num)]));
}

void ExtensionMethods::StopCoroutineSafely(engine::Component& component, const engine::RoutineHandle& routine) {
  if (routine.State()) component.StopRoutine(routine);
}

std::vector<engine::Color32> ExtensionMethods::GetPixels32(const engine::Texture2D& texture, int x, int y,
                                                           int blockWidth, int blockHeight) {
  const std::vector<engine::Color> colours = texture.GetPixels(x, y, blockWidth, blockHeight);
  std::vector<engine::Color32> out;
  out.reserve(colours.size());
  // Keeps the order of GetPixels, one output entry per colour.
  for (const engine::Color& c : colours) out.emplace_back(c);
  return out;
}
