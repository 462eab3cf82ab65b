// One pile of a reconstruction's pile line, as the 3D side reads it: position (scene pixels,
// z the height), direction of the line at the pile and its slope, both in degrees.
// Allocated singly and owned by the reconstruction's pile lists; GUI thread.
#pragma once
#include <QVector3D>

struct HerringbonePile
{
    QVector3D position;
    int angle = 0;     // compass bearing of the line at the pile, degrees
    double eulerZ = 0; // slope of the 3D line at the pile, degrees
};
