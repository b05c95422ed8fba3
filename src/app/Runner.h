// The executable's entry: parses the command line and runs the game, headless or in a window.
#pragma once

namespace ew::app {

int RunMain(int argc, char** argv);

}  // namespace ew::app
