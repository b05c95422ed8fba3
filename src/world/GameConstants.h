// Identifiers and amounts that several game systems share.
#pragma once

namespace ew::GameConstants {

inline constexpr const char* EggVideoId = "Egg";
inline constexpr const char* VoxelVideoId = "Voxel";
inline constexpr const char* LoveVideoId = "Love";
inline constexpr const char* FlyVideoId = "Fly";
inline constexpr float FlyTime = 600.0f;
inline constexpr float TimeBetweenNews = 300.0f;  // seconds between two news marks on the menu button
inline constexpr int DrawDistanceHigh = 90;
inline constexpr int DrawDistanceMedium = 60;
inline constexpr int DrawDistanceLow = 30;

}  // namespace ew::GameConstants
