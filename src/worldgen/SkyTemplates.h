// The sky's scene data: ordinary and rain cloud templates (soft blocky meshes made in code; rain
// clouds darker, with falling rain), the voxel cloud template, and the sky's cloud controller.
#pragma once

namespace ew {
class CloudController;
class GameObject;
class Scene;
class World;
}  // namespace ew

namespace ew {

inline constexpr int kCloudVariants = 4;
inline constexpr const char* kVoxelCloudTemplate = "Prefabs/Voxel Cloud";

// Registers "Clouds/Cloud 0".."Clouds/Cloud 3", "Clouds/Rain Cloud 0".."3" and the voxel cloud.
void RegisterSkyTemplates(Scene& scene);

// The cloud controller that follows `player`, with both template sets; also hands the world its
// cloud template and CloudGen.
CloudController* BuildSky(Scene& scene, GameObject* player, World* world);

}  // namespace ew
