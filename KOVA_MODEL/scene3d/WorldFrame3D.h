// The world frame of the built-in 3D view, worked out from the network's background picture and
// its scale: how many scene pixels make a world unit (20 world units along the picture's longer
// side, or across a 1500 m square without a picture), and the ground quad that spans them. A
// plain value computed when the 3D net is loaded and when the view builds its scene; any thread.
#pragma once
#include <QByteArray>
#include <QSize>
#include <QVector>
#include <array>

#include "KovaModelGlobal.h"

struct KOVA_MODEL_EXPORT WorldFrame3D
{
    bool hasBackground = false;
    float w20 = 0, h20 = 0;        // the picture's pixels (or the square's scene pixels) / 20
    float worldUnit = 1;           // scene pixels per world unit: the larger of w20 and h20
    double backgroundWidth = 0;    // m: the picture's width times the scale, or 1500
    double backgroundHeight = 0;   // m
    float repeat = 10;             // the ground image's repeats across the quad: 1 for a picture
    float groundHeight = -0.01f;   // world units: -0.001 for a picture wider than high
    std::array<float, 2> extent{}; // world units along x and z: 20 along the longer side
    // Two triangles, 8 floats a vertex: position (world units), normal (0, 1, 0), texture
    // coordinates; the corners by their (x, z) signs: (-, +), (+, +), (+, -), (+, -), (-, -), (-, +).
    QVector<float> groundVertices;

    // The frame of a picture of the given size (empty: none) at scale metres per scene pixel; a
    // scale that is not positive counts as one metre a pixel.
    static WorldFrame3D of(const QSize& picturePixels, double metresPerPixel);
    // The same from the picture file's bytes: bytes that do not decode to a picture of positive
    // size count as no picture.
    static WorldFrame3D ofPicture(const QByteArray& pictureBytes, double metresPerPixel);
};
