// `emberwild --gallery NAME`: the creature art on show in a window, lit, against the sky, for
// looking at it (and, with --screenshot, for pictures of it):
// - creatures: the 21 dragons, the pony and the egg side by side, each named;
// - states:    one dragon in each of its animation states, and the pony walking and flying;
// - egg:       the egg whole, opening and opened, with the hatchling's three poses;
// - effects:   fire breath, hearts and the wing-tip trails of a dragon in flight;
// - icons:     the happiness faces, the panel icons, the video badge, the "new" tag and the 21
//              dragon menu pictures, drawn as the menu draws them.
// With --frames N it stops after N frames of --dt seconds (60 frames when only --screenshot is
// given); otherwise it runs until the window is closed (or Escape). For a closer look at one
// spot, EW_GALLERY_EYE="x,y,z,tx,ty,tz" puts the camera at (x, y, z) looking at (tx, ty, tz).
#pragma once

namespace ew::app {

struct Options;

// Exit code: 0 on success, 1 when the screenshot could not be written, 2 without a window.
int RunGallery(const Options& options);

}  // namespace ew::app
