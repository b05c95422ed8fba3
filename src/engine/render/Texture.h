// Textures the renderer draws with: pictures painted in code (Texture2D) and render targets
// (RenderTexture) that cameras draw into, for the block menu's pictures. Like meshes, a texture
// carries a version and is uploaded again only when the version changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace ew {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

const char* FilterModeName(FilterMode mode);
const char* WrapModeName(WrapMode mode);

class Texture2D {
public:
    Texture2D() = default;
    explicit Texture2D(Image image) : image(std::move(image)) {}
    virtual ~Texture2D() = default;

    std::string name;
    Image image;
    FilterMode filterMode = FilterMode::Point;
    WrapMode wrapMode = WrapMode::Repeat;
    // Number of smaller copies made by halving (0: none). A tile atlas whose tiles are 2^k pixels
    // can go down k levels without one tile's colours running into the next.
    int mipLevels = 0;
    std::uint64_t version = 1;

    int width() const { return image.width; }
    int height() const { return image.height; }
    void MarkChanged() { ++version; }
};

// A colour target with a depth buffer. The renderer keeps the picture on the GPU; ReadPixels on
// the renderer brings it back when a test or a menu needs it.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height, int depthBits = 16);
    int depthBits = 16;
    // Set by the renderer after a camera has drawn into it.
    std::int64_t lastRenderedFrame = -1;
};

// Named textures: the block atlas, the water surface, particle sprites. The renderer draws a
// MeshRenderer's `mainTexture` from here; an empty name means the default texture.
class TextureLibrary {
public:
    static void Register(const std::string& name, std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Texture2D> Find(const std::string& name);
    static void SetDefault(const std::string& name) { defaultName() = name; }
    static const std::string& Default() { return defaultName(); }
    static void Clear();

private:
    static std::string& defaultName();
};

}  // namespace ew
