// menu_png_check FILE W H MIN_WHITE: the screenshot has the window's size and the overlay is drawn:
// at least MIN_WHITE (a fraction) of the pixels in the screen's middle box are near white (the
// "PAUSED" lettering, the settings card).
#include <cstdio>
#include <cstdlib>

#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: menu_png_check FILE W H MIN_WHITE\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "menu_png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    int code = 0;
    if (w != std::atoi(argv[2]) || h != std::atoi(argv[3])) {
        std::fprintf(stderr, "menu_png_check: %dx%d, expected %sx%s\n", w, h, argv[2], argv[3]);
        code = 1;
    }
    long white = 0, total = 0;
    for (int y = h * 35 / 100; y < h * 55 / 100; ++y)
        for (int x = w * 25 / 100; x < w * 75 / 100; ++x, ++total) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++white;
        }
    const double share = total ? static_cast<double>(white) / static_cast<double>(total) : 0;
    std::printf("menu_png_check: %s %dx%d, %.1f%% near white in the middle\n", argv[1], w, h, share * 100);
    if (share < std::atof(argv[4])) code = 1;
    stbi_image_free(px);
    return code;
}
