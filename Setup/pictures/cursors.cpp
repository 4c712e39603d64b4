// The two hand cursors, drawn pixel by pixel: at 32x32 in two colours a
// shape computed from curves comes out lumpy.
#include "Setup/pictures/pictures.h"

// A closed hand holding on, seen from its back: shown while the window is
// dragged. The hot spot is the middle of the fist.
const CursorArt kGrabCursor = {{
                                   "",
                                   "",
                                   "",
                                   "",
                                   "       XX XX XX",
                                   "      XooXooXooXX",
                                   "      XooXooXooXoX",
                                   "    XXXooXooXooXooX",
                                   "   XooXooXooXooXooX",
                                   "   XooXoooooooooooX",
                                   "   XoooooooooooooooX",
                                   "   XoooooooooooooooX",
                                   "    XooooooooooooooX",
                                   "    XooooooooooooooX",
                                   "     XoooooooooooooX",
                                   "     XooooooooooooX",
                                   "      XoooooooooooX",
                                   "      XooooooooooX",
                                   "       XoooooooooX",
                                   "       XoooooooooX",
                                   "       XXXXXXXXXXX",
                               },
                               8,
                               8};

// A hand with the index finger up: shown over buttons. The hot spot is the
// fingertip.
const CursorArt kPointCursor = {{
                                    "    XX",
                                    "   XooX",
                                    "  XooooX",
                                    "  XooooX",
                                    "  XooooX",
                                    "  XooooX",
                                    "  XooooX",
                                    "  XooooXXX",
                                    "  XooooXooXX",
                                    "  XooooXoooXXX",
                                    "  XooooXoooXooXXX",
                                    "  XooooXoooXoooXoX",
                                    "XXXooooXoooXoooXooX",
                                    "XooXoooXoooXoooXooX",
                                    "XoooXoooooooooooooX",
                                    "XooooXooooooooooooX",
                                    " XooooooooooooooooX",
                                    " XooooooooooooooooX",
                                    "  XoooooooooooooooX",
                                    "  XooooooooooooooX",
                                    "   XoooooooooooooX",
                                    "   XooooooooooooX",
                                    "    XoooooooooooX",
                                    "    XoooooooooooX",
                                    "    XXXXXXXXXXXXX",
                                },
                                4,
                                1};
