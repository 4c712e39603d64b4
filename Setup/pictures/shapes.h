// Shapes, curves, pens and noise for the picture generator. Everything is
// built from +, -, *, / and sqrt, so the pictures come out the same bytes on
// every machine (the C library's sin and cos may differ in the last bit).
#pragma once

#include "Setup/pictures/canvas.h"

#include <cstdint>
#include <vector>

struct Pt {
    double x, y;
};

const double kPi = 3.14159265358979323846;

// sin and cos by their series: the same result everywhere.
double Sin(double radians);
double Cos(double radians);
// The point turned about the centre by the angle (clockwise on screen).
Pt Turn(Pt p, Pt centre, double radians);

Shape Circle(double cx, double cy, double r);
Shape Ellipse(double cx, double cy, double rx, double ry);
Shape Ring(double cx, double cy, double inner, double outer);
Shape RoundRect(double x0, double y0, double x1, double y1, double radius);
// A round-ended bar around the segment.
Shape Capsule(Pt a, Pt b, double radius);
// Even-odd rule over the closed outline.
Shape Polygon(std::vector<Pt> points);
Shape Union(std::vector<Shape> shapes);
Shape Minus(Shape shape, Shape cut);
Shape Intersect(Shape a, Shape b);
// The shape as seen turned by the angle about the centre.
Shape Turned(Shape shape, Pt centre, double radians);

// A cubic Bezier curve as a polyline of steps segments (steps + 1 points).
std::vector<Pt> Bezier(Pt p0, Pt p1, Pt p2, Pt p3, int steps = 16);
// Points appended, the joint between two pieces kept once.
void Append(std::vector<Pt>& path, const std::vector<Pt>& more);

// What a broad pen leaves along a path: its nib an ellipse with half-axes
// wide and thin, the wide axis at the angle; strokes turn thick and thin
// with their direction, as written with a calligraphy pen.
struct Nib {
    double wide, thin, angle;
};
Shape PenStroke(std::vector<Pt> path, Nib nib);
Box Bounds(const std::vector<Pt>& path, double margin);

// Smooth value noise in 0..1 at feature size 1, from the seed; and a sum of
// octaves of it at the given feature size.
double Noise(double x, double y, uint32_t seed);
double Fractal(double x, double y, double size, int octaves, uint32_t seed);
// A smooth step from 0 at edge0 to 1 at edge1.
double SmoothStep(double edge0, double edge1, double v);
