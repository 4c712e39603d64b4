// Pen lettering for the pictures: a few letters written as strokes of a
// broad pen, so titles need no font from the system.
#pragma once

#include "Setup/pictures/shapes.h"

// The shape of the text written with the pen, its baseline starting at the
// origin; letters are cap high. Only the letters "Setup" and "T" are known:
// others are skipped. The box receives the text's bounds.
Shape Lettering(const char* text, Pt origin, double cap, Nib nib, Box& bounds);
// The text's advance, in pixels at that cap height.
double LetteringWidth(const char* text, double cap);
