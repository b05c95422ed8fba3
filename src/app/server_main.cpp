// The dedicated server's entry point (app/Netplay.h).
#include "app/Netplay.h"

int main(int argc, char** argv) {
    return ew::app::ServerMain(argc, argv);
}
