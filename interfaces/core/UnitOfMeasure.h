// Unit of the length, speed and point arguments of the interface operations.
// Inside the system everything is held in scene units (pixels, pixels per second);
// an implementer that receives Metric converts with the network scale (metres per pixel).
#pragma once

enum UnitOfMeasure {
    Default = 0, // the stored scene units
    Pixel = 1,   // scene units, said explicitly
    Metric = 2   // metres, metres per second
};
