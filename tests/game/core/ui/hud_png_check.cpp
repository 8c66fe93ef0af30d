// hud_png_check FILE WIDTH HEIGHT: exits 0 when the screenshot FILE (WIDTH×HEIGHT) shows the money
// counter in the top-left corner where the heads-up display lays it out: the gold coin, the dark
// pill behind the amount and the amount's white digits, each covering a share of the region.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hud_png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!px) {
        std::fprintf(stderr, "hud_png_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "hud_png_check: %s is %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        stbi_image_free(px);
        return 1;
    }
    // The canvas scales its 1080×1920 reference by the mean (in logs) of the width and height ratios;
    // the counter sits 40 units from the left and 64 from the top, 330 × 104 units large.
    const double scale = std::sqrt(w / 1080.0 * (h / 1920.0));
    const int x0 = static_cast<int>(40 * scale), x1 = static_cast<int>(370 * scale);
    const int y0 = static_cast<int>(64 * scale), y1 = static_cast<int>(168 * scale);
    long gold = 0, dark = 0, white = 0, total = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            const int r = p[0], g = p[1], b = p[2];
            gold += r > 200 && g > 140 && g < 230 && b < 110;
            dark += r < 90 && g < 100 && b < 120;
            white += r > 225 && g > 225 && b > 225;
            ++total;
        }
    }
    stbi_image_free(px);
    const double goldShare = static_cast<double>(gold) / total, darkShare = static_cast<double>(dark) / total,
                 whiteShare = static_cast<double>(white) / total;
    std::printf("hud_png_check: counter region %d..%d x %d..%d: coin %.1f%%, pill %.1f%%, digits %.1f%%\n", x0, x1, y0,
                y1, goldShare * 100, darkShare * 100, whiteShare * 100);
    int failures = 0;
    if (goldShare < 0.05) {
        std::fprintf(stderr, "hud_png_check: no coin in the money counter's region\n");
        ++failures;
    }
    if (darkShare < 0.25) {
        std::fprintf(stderr, "hud_png_check: no counter pill in its region\n");
        ++failures;
    }
    if (whiteShare < 0.01) {
        std::fprintf(stderr, "hud_png_check: no digits on the counter\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
