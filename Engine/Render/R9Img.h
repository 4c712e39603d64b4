// Plain images in memory: a pixel record that the loaders fill and the UI
// turns into bitmaps, with the few operations done on whole images.
#pragma once

#include <cstdint>

// Pixel formats. The name reads a pixel as a little-endian integer from its
// most significant byte down: R9_PF_RGB is 0x00RRGGBB, so its bytes in memory
// are blue, green, red; R9_PF_BGR holds red, green, blue.
#define R9_PF_UNKNOWN 0
#define R9_PF_A 1    // one 8-bit value: alpha or grey
#define R9_PF_RGB 2  // blue, green, red
#define R9_PF_BGR 3  // red, green, blue
#define R9_PF_ARGB 4 // blue, green, red, alpha
#define R9_PF_ABGR 5 // red, green, blue, alpha
#define R9_PF_COUNT 6

// The largest pixel data an image may have. Image headers are outside input:
// a record is never made bigger than this, whatever a file claims.
#define R9_IMG_MAXSIZE (64 * 1024 * 1024)

// Bits and bytes of one pixel and the format's name; 0, 0 and "UNKNOWN" for a
// format outside the table.
int R9_PFBits(int pf);
int R9_PFBytes(int pf);
const char* R9_PFName(int pf);

// An image: rows top to bottom, pixels left to right, no padding between
// rows. m_data is a tracked block owned by the record. A record is valid when
// every field is set (R9_ImgIsValid); an all-zero record is empty.
struct r9Img {
    int32_t m_width;
    int32_t m_height;
    int32_t m_pf;
    int32_t m_size; // m_width * m_height * R9_PFBytes(m_pf)
    uint8_t* m_data;
};

bool R9_ImgIsValid(const r9Img* img);

// Sets m_size and allocates m_data (uninitialised) for the width, height and
// format already in the record: 1, or 0 when one of them is 0 or negative or
// the data would exceed R9_IMG_MAXSIZE. An existing m_data is not freed.
int R9_ImgCreate(r9Img* img);
// Frees m_data and clears the record; a null record does nothing.
void R9_ImgDestroy(r9Img* img);
// Reverses the order of the rows: 1, or 0 for an invalid record.
int R9_ImgFlipV(r9Img* img);
// Swaps the first and third byte of every pixel, turning R9_PF_RGB data into
// the byte order of R9_PF_BGR and R9_PF_ARGB into R9_PF_ABGR; m_pf is left as
// it is. 1, or 0 for an invalid record or one of 1 or 2 bytes per pixel.
int R9_ImgFlipRGB(r9Img* img);
// The pixel at column x, row y as a 32-bit value: one byte shifted into the
// top 8 bits; three bytes as 0xFF000000 | b2 << 16 | b1 << 8 | b0; four bytes
// little-endian. x and y are not checked: the caller keeps them inside the
// image.
uint32_t R9_ImgGetPixel(const r9Img* img, int x, int y);
