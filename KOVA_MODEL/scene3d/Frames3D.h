// The per-batch records handed from the simulation to the built-in 3D view: one vehicle or
// pedestrian at one batch, and the colours of one lamp pole at one batch. Plain values, copied
// into the hand-over queues by the simulation manager thread and moved out by the GUI thread.
#pragma once
#include <QString>
#include <QVector3D>

struct vehicletrajectory
{
    QString typeName;   // 3D model kind ("car", "bus", ..., "person")
    QVector3D position; // (x, height, y) in scene pixels
    qint64 id = 0;      // vehicle id
    double angle = 0;   // heading, degrees as the driving logic keeps it
    QVector3D rotation; // (x, pitch, yaw) in degrees; yaw = angle - 90
    double speed = 0;   // scene pixels per second
    int typeCode = 0;   // vehicle type code
};

struct OpenGlLampColor
{
    QString name;          // lamp pole name
    QString straightColor; // "red", "yellow", "green" or "gray"
    QString leftColor;
    QString rightColor;
    double straightCountdown = 0; // ms left of the current colour, 0 without a colour record
    double leftCountdown = 0;
    double rightCountdown = 0;
};
