/*
 * Hands the command line unchanged to RunMain, whose result becomes the exit code.
 */
#include "app/Runner.h"

int main(int argc, char** argv) { return ew::app::RunMain(argc, argv); }
