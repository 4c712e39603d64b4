// Pictures in memory and PNG files written and read with libpng's simplified
// interface, for the window UI tests and benchmarks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/w32.h"

// A picture in memory: width x height GDI colours 0x00BBGGRR, rows top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// Writes a 24-bit PNG whose pixel (x, y) has the colour color(x, y); with
// alpha a 32-bit one, opaque.
bool WritePng(const std::string& path, int width, int height, const std::function<COLORREF(int, int)>& color,
              bool alpha = false);
bool WritePng(const std::string& path, const Picture& picture);
// Reads any PNG as 24-bit colours; false when it cannot be read.
bool ReadPng(const std::string& path, Picture& picture);
