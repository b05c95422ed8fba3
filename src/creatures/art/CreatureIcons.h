// The creatures' interface pictures, painted in code like the block atlas (fixed shapes, no
// files): the happiness faces from saddest to happiest, the creature panel's ride, chat and love
// buttons, the badge that marks a video reward and the "new" tag of a freshly hatched kind.
// Every picture is square (the tag is a ribbon twice as wide as tall), straight alpha, drawn with
// soft edges one pixel wide so it scales well in the interface.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace ew {
class Texture2D;
}

namespace ew::creature_art {

inline constexpr int kHappinessFaces = 5;

// Face `index` of `count` (0 the saddest): crying, sad, calm, smiling, beaming with hearts.
Image PaintHappinessFace(int index, int count = kHappinessFaces, int size = 64);
Image PaintRideIcon(int size = 64);
Image PaintChatIcon(int size = 64);
Image PaintLoveIcon(int size = 64);
Image PaintVideoBadge(int size = 64);
Image PaintNewTag(int height = 32);

// Every picture above as a texture, registered by name: "Face0".."Face4", "RideIcon",
// "ChatIcon", "LoveIcon", "VideoBadge", "NewTag". Cheap to call again.
void RegisterCreatureIcons();
std::shared_ptr<Texture2D> CreatureIcon(const std::string& name);

}  // namespace ew::creature_art
