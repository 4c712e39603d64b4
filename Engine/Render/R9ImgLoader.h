// Image files into r9Img records: uncompressed TGA read directly, PNG through
// libpng. Every loaded image has its rows top to bottom and its colour bytes
// blue, green, red (and alpha): R9_PF_A, R9_PF_RGB or R9_PF_ARGB.
#pragma once

#include "Engine/Files/F9File.h"
#include "Engine/Render/R9Img.h"

// Loads the file named name, opened through the file manager, into an empty
// record: 1, or 0 for a null name or record, a record that already holds an
// image (left untouched), an extension other than tga or png (any case; jpg is
// recognised but has no reader), a missing file or a reader's failure. Names
// without a known extension are not opened.
int R9_ImgLoadFile(const char* name, r9Img* img);

// Reads an uncompressed TGA (type 2 with 24 or 32 bits per pixel, type 3 with
// 8) from the file's position: 1, or 0 for a valid record, another type or
// depth, a zero size, an image over R9_IMG_MAXSIZE or too few bytes. A record
// the reader began to fill is emptied again on failure.
int R9_ImgReadTGA(f9File* file, r9Img* img);

// Destroys the record, then reads an RGB or RGBA PNG (any bit depth; a tRNS
// chunk becomes alpha): 1, or 0 after "png sig failed\n" or "png wrong color
// format\n" on channel 7, or for an image over R9_IMG_MAXSIZE; libpng gets
// no block larger than that either. A damaged stream is a fatal error:
// libpng's message goes to D9_ErrorExit once the reader has released
// everything it held, the record included. One PNG is read at a time.
int R9_ImgReadPNG(f9File* file, r9Img* img);
