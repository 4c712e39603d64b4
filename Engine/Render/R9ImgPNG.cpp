// The PNG reader, over libpng with the program's own callbacks: reads go
// through the file layer, memory through the tracker, warnings to the log.
//
// libpng is C: no exception may pass through its frames. A callback therefore
// keeps every exception to itself, and libpng's error callback leaves libpng
// with png_longjmp back to the setjmp in ReadStream; the reader then releases
// everything and raises the fatal error from its own frame.
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Render/R9ImgLoader.h"

namespace {

// The file being read, for the read callback. One PNG is read at a time.
f9File* r9_imgpng_file = nullptr;

// What one read holds, released by Release (also when it is left early).
struct r9PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endinfo = nullptr;
    png_bytep* rows = nullptr;
    char error[256] = ""; // libpng's message once its error callback ran

    ~r9PngRead() { Release(); }
    void Release()
    {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, endinfo ? &endinfo : nullptr);
        png = nullptr;
        info = endinfo = nullptr;
        if (rows) D9_Free(rows, __FILE__, __LINE__, "R9_ImgReadPNG");
        rows = nullptr;
        r9_imgpng_file = nullptr;
    }
};

// Runs a callback body so that no exception reaches libpng: a failure has
// left its trail in the log and gives fallback.
template <class T, class Body>
T Contained(T fallback, Body&& body)
{
    try {
        return body();
    } catch (const d9Exception&) {
        return fallback;
    }
}

void R9_ImgPNG_ReadData(png_structp png, png_bytep data, size_t length)
{
    bool ok = Contained(false, [&] {
        return D9_Guard("R9_ImgPNG_ReadData", [&] {
            D9_ASSERT_AS(r9_imgpng_file != nullptr, "r9_imgpng_file!=NULL", "R9_ImgPNG_ReadData");
            if (!r9_imgpng_file) return false;
            int64_t ret = F9_FileRead(data, (int64_t)length, r9_imgpng_file);
            D9_ASSERT_AS(ret == (int64_t)length, "ret==length", "R9_ImgPNG_ReadData");
            return ret == (int64_t)length;
        });
    });
    // libpng must never go on with a buffer it believes full.
    if (!ok) png_error(png, "Read Error");
}

png_voidp R9_ImgPNG_Malloc(png_structp, png_alloc_size_t size)
{
    // Chunk lengths are outside input too: a few bytes can announce a 1 GB
    // text chunk, which libpng would allocate before reading it. Nothing
    // libpng needs for an image this reader takes is larger than the largest
    // image. A null result makes libpng raise its own out-of-memory error, or
    // skip the chunk with a warning where it can.
    if (size > R9_IMG_MAXSIZE) return nullptr;
    return Contained<png_voidp>(nullptr, [&] {
        return D9_Guard("R9_ImgPNG_Malloc", [&] { return D9_Malloc(size, __FILE__, __LINE__, "R9_ImgPNG_Malloc"); });
    });
}

void R9_ImgPNG_Free(png_structp, png_voidp ptr)
{
    Contained(0, [&] {
        return D9_Guard("R9_ImgPNG_Free", [&] {
            if (ptr) D9_Free(ptr, __FILE__, __LINE__, "R9_ImgPNG_Free");
            return 0;
        });
    });
}

void R9_ImgPNG_Warning(png_structp, png_const_charp message)
{
    Contained(0, [&] {
        return D9_Guard("R9_ImgPNG_Warning", [&] {
            D9_Log(D9_LOG_RND, "%s", message ? message : "");
            return 0;
        });
    });
}

// Keeps the message (libpng may format it in a buffer of its own) and leaves
// libpng; never returns.
void R9_ImgPNG_ErrorJump(png_structp png, png_const_charp message)
{
    r9PngRead* read = (r9PngRead*)png_get_error_ptr(png);
    if (read) snprintf(read->error, sizeof(read->error), "%s", message ? message : "");
    png_longjmp(png, 1);
}

// The fatal end of a damaged stream, raised once everything is released.
void R9_ImgPNG_FatalError(const char* message)
{
    D9_Guard("R9_ImgPNG_FatalError", [&] { D9_ErrorExit(message); });
}

// Reads from after the signature: 1 read, 0 not an image this reader takes,
// -1 after a libpng error (read->error holds its message). The frame holds
// setjmp's target: nothing here changes a local after setjmp that is read
// after the jump, and nothing here has a destructor.
int ReadStream(r9PngRead* read, r9Img* img)
{
    png_structp png = read->png;
    png_infop info = read->info;
    if (setjmp(png_jmpbuf(png))) return -1;
    png_set_read_fn(png, nullptr, R9_ImgPNG_ReadData);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), colortype = png_get_color_type(png, info);

    img->m_width = (int32_t)width;
    img->m_height = (int32_t)height;
    img->m_pf = R9_PF_RGB;
    D9_ASSERT_AS(img->m_width != 0 && img->m_height != 0, "img->m_width!=0 && img->m_height!=0", "R9_ImgReadPNG");

    if (depth == 16) png_set_strip_16(png);
    bool alpha = false;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (colortype == PNG_COLOR_TYPE_RGB) {
        png_set_expand(png);
        img->m_pf = alpha ? R9_PF_ARGB : R9_PF_RGB;
    } else if (colortype == PNG_COLOR_TYPE_RGB_ALPHA) {
        png_set_expand(png);
        img->m_pf = R9_PF_ARGB;
    } else {
        D9_Log(D9_LOG_RND, "png wrong color format\n");
        return 0;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Rows are placed at multiples of rowbytes inside m_data, so any other
    // row size than the record's would write past it.
    size_t rowbytes = png_get_rowbytes(png, info);
    size_t expected = (size_t)width * (size_t)R9_PFBytes(img->m_pf);
    if (img->m_pf == R9_PF_RGB)
        D9_ASSERT_AS(rowbytes == expected, "rowbytes==img->m_width*3", "R9_ImgReadPNG");
    else
        D9_ASSERT_AS(rowbytes == expected, "rowbytes==img->m_width*4", "R9_ImgReadPNG");
    if (rowbytes != expected || !R9_ImgCreate(img)) return 0;

    read->rows = (png_bytep*)D9_Malloc(sizeof(png_bytep) * height, __FILE__, __LINE__, "R9_ImgReadPNG");
    for (png_uint_32 y = 0; y < height; y++) read->rows[y] = img->m_data + (size_t)y * rowbytes;
    png_read_image(png, read->rows);
    png_read_end(png, read->endinfo);
    return 1;
}

} // namespace

int R9_ImgReadPNG(f9File* file, r9Img* img)
{
    return D9_Guard("R9_ImgReadPNG", [&] {
        R9_ImgDestroy(img);
        png_byte sig[8];
        if (F9_FileRead(sig, 8, file) != 8) return 0;
        if (png_sig_cmp(sig, 0, 8) != 0) {
            D9_Log(D9_LOG_RND, "png sig failed\n");
            return 0;
        }
        r9PngRead read;
        read.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &read, R9_ImgPNG_ErrorJump, R9_ImgPNG_Warning,
                                            nullptr, R9_ImgPNG_Malloc, R9_ImgPNG_Free);
        if (!read.png) return 0;
        read.info = png_create_info_struct(read.png);
        read.endinfo = png_create_info_struct(read.png);
        if (!read.info || !read.endinfo) return 0;

        r9_imgpng_file = file;
        int r = ReadStream(&read, img);
        read.Release();
        if (r != 1) R9_ImgDestroy(img);
        if (r < 0) R9_ImgPNG_FatalError(read.error);
        if (r != 1) return 0;
        // libpng delivers red, green, blue (alpha); the record holds blue,
        // green, red (alpha).
        R9_ImgFlipRGB(img);
        return 1;
    });
}
