// The program's icon: a small scroll with lines of writing and a red seal,
// drawn at 32 or 16 pixels from one design on a 32-unit grid.
#include "Setup/pictures/pictures.h"
#include "Setup/pictures/shapes.h"

#include <algorithm>
#include <cmath>

Canvas DrawAppIcon(int size)
{
    // Half-covered edge pixels stay in the icon, blended towards a middle
    // tone that sits well on light and dark desktops alike.
    Canvas c(size, size, Hex(0x6E5E4A));
    double k = size / 32.0;
    Box all{0, 0, (double)size, (double)size};
    Rgb line = Hex(0x3A2614);
    auto roll = [&](double y) {
        c.FillOutlined(RoundRect(2 * k, y - 3.2 * k, 30 * k, y + 3.2 * k, 3.2 * k),
                       Gradient(Hex(0xF6E7C4), Hex(0x8A6234), 0, y - 3 * k, 0, y + 3 * k), line, std::max(0.8, k), all);
    };
    c.FillOutlined(RoundRect(5 * k, 4 * k, 27 * k, 28 * k, 0.5 * k),
                   Gradient(Hex(0xF4E6C2), Hex(0xDCC08C), 0, 0, 0, 32 * k), line, std::max(0.8, k), all);
    // Lines of writing on whole pixel rows: four at full size, three when small.
    int lines = size >= 32 ? 4 : 3;
    double pitch = 14.4 / lines, thick = size >= 32 ? 1.5 : 1;
    for (int i = 0; i < lines; i++) {
        double y = std::round((10.5 + pitch * i) * k), right = (i == lines - 1 ? 17 : 23) * k;
        c.Fill(RoundRect(9 * k, y, right, y + thick, 0.3), Hex(0x5A4028), all);
    }
    roll(5 * k);
    roll(27 * k);
    c.FillOutlined(Circle(22 * k, 21.5 * k, 3.6 * k),
                   Gradient(Hex(0xF05A4A), Hex(0x8E1E14), 19 * k, 18 * k, 25 * k, 25 * k), Hex(0x5A0E08),
                   std::max(0.7, 0.8 * k), all);
    return c;
}
