// emberwild-save: see SaveTool.h.
#include <iostream>

#include "tools/save/SaveTool.h"

int main(int argc, char** argv) {
    // The program name is left out, so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    return ew::tools::RunSaveTool(args, std::cout, std::cerr);
}
