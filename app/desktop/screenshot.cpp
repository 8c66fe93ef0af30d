/*
 * Saves the frame just drawn as a PNG; call it before the buffer swap, after which the back buffer
 * is undefined.
 */
#include "screenshot.h"

#include <vector>

#include <GL/gl.h>
#include <stb_image_write.h>

bool WriteScreenshot(const std::string& path, int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // Rows come without padding, as the width * 4 stride below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}
