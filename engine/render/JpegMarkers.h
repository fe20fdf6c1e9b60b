// JpegMarkers: what a JPEG says in its marker segments beyond what the decoder reports,
// read by a small walker of our own (no metadata library):
//   - the EXIF orientation: the first APP1 segment that holds an EXIF block ("Exif", two
//     zero bytes, then a TIFF header in either byte order), entry 0x0112 of its first
//     image directory;
//   - the Adobe marker (APP14 "Adobe"): programs that write it store the ink of a CMYK
//     or YCCK picture inverted, and every reader takes it so.
// The walk covers the segments before the image data (up to the first SOS or EOI), so a
// prefix of the file that holds the header is enough; what lies beyond the bytes given is
// simply not seen.
//
// Nothing here trusts the data: every length, offset and count is checked against the
// bytes given, and anything odd (a cut or corrupt segment, a wrong type or count, a value
// outside 1..8) means "no tag": orientation 1, the picture as stored.
//
// Orientation values: how the stored picture must be turned to stand upright.
//   1 as stored             2 mirrored left-right        3 half a turn
//   4 mirrored top-bottom   5 mirrored along the main diagonal (top-left to bottom-right)
//   6 a quarter turn clockwise  7 mirrored along the other diagonal
//   8 a quarter turn anticlockwise
// 5 to 8 swap width and height. A phone held upright stores its picture sideways and
// tags it 6.
//
// Plain functions over bytes, for any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct JpegMarkerFacts {
  int orientation = 1;  // 1..8, see above
  bool adobe = false;   // an APP14 "Adobe" segment is there
};

// Walks the segments of JPEG bytes (from the SOI marker). Bytes that are no JPEG give
// the defaults.
JpegMarkerFacts ReadJpegMarkers(std::span<const std::uint8_t> bytes);

// The orientation an APP1 segment's payload names (the bytes after its length field);
// 1 when it is no EXIF block or names none or a corrupt one.
int ReadExifOrientation(std::span<const std::uint8_t> app1Payload);

// True for the orientations that swap width and height (5 to 8).
bool OrientationSwapsSides(int orientation);

// The JPEG with the smallest EXIF block that names `orientation` inserted right after
// its SOI marker, in little-endian ("II") or big-endian ("MM") order. For test pictures
// and the example photos: the app itself never writes a tag. Bytes that are no JPEG come
// back unchanged.
std::vector<std::uint8_t> WithExifOrientation(std::span<const std::uint8_t> jpeg, int orientation,
                                              bool bigEndian = false);

}  // namespace engine
