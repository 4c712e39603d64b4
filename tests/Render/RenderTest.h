// What the image tests share: a fixture with an empty tracker, a captured log,
// the file manager and a fresh current folder, which checks at the end that
// nothing leaked; TGA files written byte by byte and PNG files written with
// libpng's own writer.
#pragma once

#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Render/R9ImgLoader.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        D9_MemInit();
        F9_Init();
        m_baseline = D9_MemBlockCount();
        m_log.Clear();
    }
    void TearDown() override
    {
        R9_ImgDestroy(&m_img);
        F9_Done();
        EXPECT_EQ(D9_MemBlockCount(), 0) << "every tracked block is released";
        D9_MemDone();
    }

    // The image's bytes, for comparing pixel data whole.
    std::vector<uint8_t> Bytes() const
    {
        return m_img.m_data ? std::vector<uint8_t>(m_img.m_data, m_img.m_data + m_img.m_size) : std::vector<uint8_t>{};
    }

    LogCapture m_log;
    TempFolder m_folder;
    CurrentFolderScope m_here{m_folder.Path()};
    r9Img m_img{};
    int m_baseline = 0; // the file manager's own blocks
};

// An uncompressed TGA: the 18-byte header, an optional image ID field and
// colour map, then the pixel bytes as given.
struct TgaFile {
    int type = 2;
    int width = 2, height = 2, bits = 24;
    int descriptor = 0;
    std::string id;
    int maptype = 0, maplength = 0, mapbits = 0;
    std::string pixels;

    std::string Bytes() const
    {
        std::string h(18, '\0');
        h[0] = (char)id.size();
        h[1] = (char)maptype;
        h[2] = (char)type;
        h[5] = (char)(maplength & 0xFF);
        h[6] = (char)(maplength >> 8);
        h[7] = (char)mapbits;
        h[12] = (char)(width & 0xFF);
        h[13] = (char)(width >> 8);
        h[14] = (char)(height & 0xFF);
        h[15] = (char)(height >> 8);
        h[16] = (char)bits;
        h[17] = (char)descriptor;
        std::string map((size_t)maplength * (size_t)((mapbits + 7) / 8), '\x5A');
        return h + id + map + pixels;
    }
};

// A PNG written by libpng: rows of bytes as the colour type and depth lay
// them out, an optional palette and tRNS chunk, interlaced on request.
struct PngFile {
    int width = 1, height = 1, depth = 8;
    int colortype = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;
    std::vector<png_color> palette;
    bool trns = false;
    png_color_16 trnscolor{};

    // Writes the file; false when libpng reported an error.
    bool Write(const std::string& path) const
    {
        FILE* out = fopen(path.c_str(), "wb");
        if (!out) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        std::vector<png_bytep> pointers;
        for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
        bool ok = WriteRows(png, info, out, pointers.data());
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return ok;
    }

private:
    bool WriteRows(png_structp png, png_infop info, FILE* out, png_bytepp pointers) const
    {
        if (setjmp(png_jmpbuf(png))) return false;
        png_init_io(png, out);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, depth, colortype,
                     interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (!palette.empty()) png_set_PLTE(png, info, palette.data(), (int)palette.size());
        if (trns) png_set_tRNS(png, info, nullptr, 0, &trnscolor);
        png_write_info(png, info);
        png_write_image(png, pointers);
        png_write_end(png, nullptr);
        return true;
    }
};
