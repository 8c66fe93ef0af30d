// png_check FILE WIDTH HEIGHT: exits 0 when FILE is a WIDTH×HEIGHT PNG that shows a scene: many
// colours, no single colour covering most of it, and the picture's halves differing (a frame
// that only cleared the screen, or drew one flat plane, fails).
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include <stb_image.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!px) {
        std::fprintf(stderr, "png_check: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    int failures = 0;
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "png_check: %s is %dx%d, expected %dx%d\n", argv[1], w, h, wantW, wantH);
        ++failures;
    }
    std::unordered_map<unsigned, long> counts;
    double topSum = 0, bottomSum = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<long>(y) * w + x) * 3;
            counts[(static_cast<unsigned>(p[0]) << 16) | (static_cast<unsigned>(p[1]) << 8) | p[2]]++;
            (y < h / 2 ? topSum : bottomSum) += p[0] + p[1] + p[2];
        }
    }
    long most = 0;
    for (const auto& [colour, n] : counts) most = n > most ? n : most;
    const double total = static_cast<double>(w) * h;
    const double share = total > 0 ? most / total : 1.0;
    std::printf("png_check: %dx%d, %zu colours, the commonest covers %.1f%%\n", w, h, counts.size(), share * 100);
    if (counts.size() < 64) {
        std::fprintf(stderr, "png_check: only %zu colours: nothing was drawn\n", counts.size());
        ++failures;
    }
    if (share > 0.6) {
        std::fprintf(stderr, "png_check: one colour covers %.1f%% of the picture\n", share * 100);
        ++failures;
    }
    if (total > 0 && std::abs(topSum - bottomSum) / (total * 3 / 2) < 1.0) {
        std::fprintf(stderr, "png_check: the top and bottom halves look the same\n");
        ++failures;
    }
    stbi_image_free(px);
    return failures == 0 ? 0 : 1;
}
