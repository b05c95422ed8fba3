// The windowed game: opens the window, builds the same scene as --headless, and runs the frame
// loop with real time (or --dt per frame when --frames is given, for scripted screenshot runs).
#pragma once

#include <memory>

namespace ew {
class Renderer;
class Window;
}  // namespace ew

namespace ew::app {

struct Options;

// Opens the window of --width x --height and its OpenGL renderer; false, with the reason printed,
// when either cannot be made.
bool OpenWindow(const Options& options, bool vsync, std::unique_ptr<Window>& window, std::unique_ptr<Renderer>& renderer);

// Exit code: 0 on success, 1 when an output file could not be written, 2 when no window or
// OpenGL 3.3 context could be made.
int RunWindowed(const Options& options);

// Writes the block atlas as a PNG (the --atlas debug option).
int WriteAtlas(const Options& options);

}  // namespace ew::app
