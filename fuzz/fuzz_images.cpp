// Reads arbitrary bytes as a TGA and as a PNG image through a memory file,
// then works on whatever loaded. Damaged TGA files must fail cleanly; a
// damaged PNG stream ends, as in the program, in the fatal error
// (D9_ErrorExit, d9Exception), which is caught here. Either way nothing may
// crash, read outside a buffer, leak or allocate hugely (the fuzzer's
// -rss_limit_mb and -malloc_limit_mb catch the last).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Engine/Common/D9Log.h"
#include "Engine/Common/D9Memory.h"
#include "Engine/Files/F9FileMem.h"
#include "Engine/Files/F9Files.h"
#include "Engine/Render/R9ImgLoader.h"
#include "Platform/platform_test.h"
#include "Platform/w32.h"

namespace {

// Keeps the pixel reads from being optimised away.
volatile uint32_t g_sink;

// Touches every pixel of a loaded image and the whole-image operations.
void Use(r9Img& img)
{
    if (!R9_ImgIsValid(&img)) return;
    uint32_t sum = 0;
    for (int y = 0; y < img.m_height; y++)
        for (int x = 0; x < img.m_width; x++) sum += R9_ImgGetPixel(&img, x, y);
    g_sink = sum;
    R9_ImgFlipV(&img);
    R9_ImgFlipRGB(&img);
}

void Read(int (*reader)(f9File*, r9Img*), const char* name)
{
    f9File* file = F9_FileOpen(name, F9_READ);
    if (!file) abort();
    r9Img img{};
    try {
        if (reader(file, &img)) Use(img);
    } catch (const d9Exception&) {
        // The fatal path leaves capture on for the box that would show it.
        D9_LogCapture(0);
        if (img.m_data) abort(); // released before the error was raised
    }
    R9_ImgDestroy(&img);
    F9_FileClose(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = [] {
        D9_LogInitChannels(0);
        D9_MemInit();
        // Assertions (a PNG shorter than its stream) answer "ignore" and go on.
        plat_SetMessageBoxHook([](const char*, const char*, unsigned) { return IDNO; });
        return F9_Init() == 1;
    }();
    (void)started;
    if (size == 0 || size > (1 << 20)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    F9_MemRegister(bytes.data(), bytes.size());
    char name[F9_MEMNAME_SIZE];
    F9_MemName(name, bytes.data(), bytes.size());
    // The manager's own blocks (the registration among them) stay alive.
    int blocks = D9_MemBlockCount();
    Read(R9_ImgReadTGA, name);
    Read(R9_ImgReadPNG, name);
    if (D9_MemBlockCount() != blocks) abort();
    F9_MemUnregister(bytes.data());
    return 0;
}
