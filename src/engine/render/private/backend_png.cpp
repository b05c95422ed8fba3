// PNG files through stb_image and stb_image_write (Debian's libstb-dev headers).
#include "engine/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstring>

namespace ew {

bool WritePng(const std::string& path, const Image& image) {
    // The cast makes the product size_t, so large sizes do not overflow int. A 2 by 2 image needs
    // 16 bytes.
    if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

bool ReadPng(const std::string& path, Image& out) {
    int w = 0, h = 0, n = 0;
    // The 4 makes stb_image convert any PNG to RGBA; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    out = Image(w, h);
    // Relies on Image(w, h) sizing pixels to w * h * 4 bytes, as stb_image returned. On a failed
    // load out stays untouched.
    std::memcpy(out.pixels.data(), data, out.pixels.size());
    stbi_image_free(data);
    return true;
}

}  // namespace ew
