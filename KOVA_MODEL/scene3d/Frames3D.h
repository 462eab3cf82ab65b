// The per-batch records handed from the simulation to the built-in 3D view: one vehicle or
// pedestrian at one batch, one walker of the pedestrian model at one step, and the colours of one
// lamp pole at one batch. Plain values, copied into the hand-over queues by the simulation manager
// thread and moved out by the GUI thread.
#pragma once
#include <QPointF>
#include <QString>
#include <QVector2D>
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

// A walker of the pedestrian model as its step left it: what the view draws of it, nothing that
// points into the model.
struct WalkerRecord
{
    int id = 0;                // pedestrian id
    QPointF position;          // m, in the plan (x right, y down as the scene has it)
    double elevation = 0;      // m
    QVector2D velocity;        // m/s
    QVector3D orientation;     // radians: (about Z, about X, heading in the plan)
    float velocityHeading = 0; // radians, the heading of the velocity (the turn of a figure)
    int typeCode = 0;          // pedestrian type code
    double width = 0;          // m, the body's diameter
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
