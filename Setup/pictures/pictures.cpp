// The picture generator: draws every picture of the setup program from code
// into one folder, the same bytes on every run. The page icons are the ones
// named, icon_NAME.png each.
//
//     pictures FOLDER [PAGE-ICON...]
#include "Setup/pictures/pictures.h"

#include <cstdio>
#include <string>

namespace {

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

bool WritePicture(const std::string& path, const Picture& picture)
{
    return WritePng(path, picture.width, picture.height, picture.rgb);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs("usage: pictures FOLDER [PAGE-ICON...]\n", stderr);
        return 2;
    }
    std::string folder = std::string(argv[1]) + "/";
    bool ok = WritePicture(folder + "background.png", DrawBackground()) &&
              WritePicture(folder + "tumblekit.png", DrawLogo()) && WritePicture(folder + "browse.png", DrawBrowse());
    for (int i = 2; ok && i < argc; i++) {
        Picture icon;
        if (!DrawPageIcon(argv[i], icon)) {
            fprintf(stderr, "pictures: no drawing for the page icon %s\n", argv[i]);
            return 1;
        }
        ok = WritePicture(folder + "icon_" + argv[i] + ".png", icon);
    }
    ok = ok && WriteBytes(folder + "setup.ico", IconFile(DrawAppIcon(32), DrawAppIcon(16))) &&
         WriteBytes(folder + "grab.cur", CursorFile(kGrabCursor)) &&
         WriteBytes(folder + "point.cur", CursorFile(kPointCursor));
    if (!ok) {
        fprintf(stderr, "pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
