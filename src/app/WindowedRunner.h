// The windowed game: opens the window, builds the same scene as --headless, and runs the frame
// loop with real time (or --dt per frame when --frames is given, for scripted screenshot runs).
#pragma once

namespace ew::app {

struct Options;

// Exit code: 0 on success, 1 when an output file could not be written, 2 when no window or
// OpenGL 3.3 context could be made.
int RunWindowed(const Options& options);

// Writes the block atlas as a PNG (the --atlas debug option).
int WriteAtlas(const Options& options);

}  // namespace ew::app
