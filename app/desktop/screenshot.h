#pragma once
#include <string>

// Reads the current GL back buffer and writes it as a PNG. False on failure.
bool WriteScreenshot(const std::string& path, int width, int height);
