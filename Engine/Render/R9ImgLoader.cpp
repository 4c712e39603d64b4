#include "Engine/Render/R9ImgLoader.h"

#include "Engine/Common/D9Guard.h"
#include "Engine/Common/E9System.h"
#include "Engine/Files/F9Archive.h"
#include "Engine/Files/F9Files.h"

namespace {

typedef int (*r9Reader)(f9File* file, r9Img* img);

bool SameExt(const char* a, const char* b)
{
    for (; *a && f9_lower(*a) == f9_lower(*b); a++, b++) {}
    return *a == *b;
}

int NoReader(f9File*, r9Img*)
{
    return 0;
}

// The reader for an extension; null for one that is not an image.
r9Reader ReaderFor(const char* ext)
{
    static const struct {
        const char* ext;
        r9Reader reader;
    } readers[] = {{"tga", R9_ImgReadTGA}, {"png", R9_ImgReadPNG}, {"jpg", NoReader}};
    for (const auto& r : readers)
        if (SameExt(ext, r.ext)) return r.reader;
    return nullptr;
}

} // namespace

int R9_ImgLoadFile(const char* name, r9Img* img)
{
    return D9_Guard("R9_ImgLoadFile", [&] {
        if (!name || !img || R9_ImgIsValid(img)) return 0;
        const char* ext = file_path2ext(name);
        r9Reader reader = ext ? ReaderFor(ext) : nullptr;
        if (!reader) return 0;
        f9File* file = F9_FileOpen(name, F9_READ);
        if (!file) return 0;
        // A damaged PNG is fatal; the file is closed on that way out too.
        int r;
        try {
            r = reader(file, img);
        } catch (const d9Exception&) {
            F9_FileClose(file);
            throw;
        }
        F9_FileClose(file);
        return r;
    });
}
