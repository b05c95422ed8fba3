// emberwild-icon OUT.png [SIZE]: writes the game's icon (256 pixels unless SIZE says otherwise).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/icon/Icon.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: emberwild-icon OUT.png [SIZE]\n");
        return 2;
    }
    // atoi gives 0 for text that is no number, so the range check refuses "abc" just as it refuses
    // 8; "64px" reads as 64. A wrong command line exits with 2, a failed write with 1.
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "emberwild-icon: SIZE must be 16 to 1024\n");
        return 2;
    }
    if (!ew::WritePng(argv[1], ew::icon::PaintIcon(size))) {
        std::fprintf(stderr, "emberwild-icon: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
