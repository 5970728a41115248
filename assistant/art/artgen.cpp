// Build-time generator of the report pictures: draws every picture at 720, 300 and 96 dpi into
// bmps720/, bmps300/ and bmpsScreen/ below the folder given on the command line.
#include "catalogue.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kovaartgen OUTPUT_FOLDER\n");
        return 2;
    }
    // Raster painting of paths needs no application object and no platform plugin; the
    // pictures use no fonts, so the output does not depend on what is installed.
    try {
        Art::WriteAllPictures(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kovaartgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
