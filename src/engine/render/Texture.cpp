/*
 * Keeps one process-wide map from names to shared textures and sets up render targets. Register,
 * Find and Clear take the same mutex around the map.
 */
#include "engine/render/Texture.h"

#include <mutex>

namespace ew {
namespace {

// Built on first use, so code that runs during static initialisation still finds it ready.
std::mutex& LibraryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<Texture2D>>& LibraryMap() {
    static std::map<std::string, std::shared_ptr<Texture2D>> m;
    return m;
}

}  // namespace

const char* FilterModeName(FilterMode mode) { return mode == FilterMode::Point ? "Point" : "Bilinear"; }
const char* WrapModeName(WrapMode mode) { return mode == WrapMode::Repeat ? "Repeat" : "Clamp"; }

RenderTexture::RenderTexture(int width, int height, int depth) : Texture2D(Image(width, height)), depthBits(depth) {
    // Replaces the Point and Repeat defaults of Texture2D; clamping keeps edge samples from
    // picking up the opposite border.
    filterMode = FilterMode::Bilinear;
    wrapMode = WrapMode::Clamp;
}

void TextureLibrary::Register(const std::string& name, std::shared_ptr<Texture2D> texture) {
    std::lock_guard lock(LibraryMutex());
    // The first name sticks: registering the same texture under a second name only adds an alias.
    if (texture && texture->name.empty()) texture->name = name;
    LibraryMap()[name] = std::move(texture);
}

std::shared_ptr<Texture2D> TextureLibrary::Find(const std::string& name) {
    std::lock_guard lock(LibraryMutex());
    auto it = LibraryMap().find(name.empty() ? defaultName() : name);
    return it == LibraryMap().end() ? nullptr : it->second;
}

void TextureLibrary::Clear() {
    std::lock_guard lock(LibraryMutex());
    LibraryMap().clear();
    defaultName().clear();
}

std::string& TextureLibrary::defaultName() {
    static std::string name;
    return name;
}

}  // namespace ew
