/*
 * Encodes raw CMYK pixels into an in-memory JPEG with libjpeg, varying the colour space, the Adobe
 * marker and the ink polarity by the requested kind.
 */
#include "support/JpegFixtures.h"

// jpeglib.h needs the standard types declared before it.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace testsupport {

std::vector<std::uint8_t> MakeInkJpeg(std::span<const std::uint8_t> ink, int width, int height, InkJpeg kind) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  // Must follow jpeg_set_defaults, which picks a colour space itself, and precede the next two
  // settings, since it resets the marker flag and the sampling factors.
  jpeg_set_colorspace(&cinfo, kind == InkJpeg::AdobeYcck ? JCS_YCCK : JCS_CMYK);
  cinfo.write_Adobe_marker = kind != InkJpeg::PlainCmyk;
  for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // `ink` must hold width * height * 4 bytes; the size is not checked here.
      const std::uint8_t v = ink[static_cast<std::size_t>(y) * row.size() + i];
      row[i] = kind == InkJpeg::PlainCmyk ? v : static_cast<std::uint8_t>(255 - v);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // libjpeg allocated `out` with malloc, so the bytes are copied before it is freed.
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

}  // namespace testsupport
