// Checks a picture file: png-pixels FILE WIDTH HEIGHT [X,Y=RRGGBB ...]
// Prints every difference and exits with 1 when there is one, 2 on bad arguments or a
// file that cannot be read.

#include "platform/graphics.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: png-pixels FILE WIDTH HEIGHT [X,Y=RRGGBB ...]\n");
        return 2;
    }
    vcl::TBitmap picture;
    try {
        picture.LoadFromFile(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "png-pixels: %s: %s\n", argv[1], e.what());
        return 2;
    }
    int failures = 0;
    const int width = std::stoi(argv[2]), height = std::stoi(argv[3]);
    if (picture.Width() != width || picture.Height() != height) {
        std::printf("size %d x %d, expected %d x %d\n", picture.Width(), picture.Height(), width,
                    height);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        int x = 0, y = 0;
        unsigned expected = 0;
        if (std::sscanf(argv[i], "%d,%d=%x", &x, &y, &expected) != 3 || x < 0 || y < 0 ||
            x >= width || y >= height) {
            std::fprintf(stderr, "png-pixels: bad pixel argument %s\n", argv[i]);
            return 2;
        }
        // Rows hold $00RRGGBB values.
        const std::uint32_t actual = picture.ScanLine(y)[x] & 0xFFFFFF;
        if (actual != expected) {
            std::printf("pixel %d,%d is %06X, expected %06X\n", x, y, actual, expected);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
