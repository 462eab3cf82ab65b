// The vehicle trajectory output window: whether a run writes the trajectory files, their
// folder and their columns (see OutputOptionEditor). Made once by the main window.
#pragma once
#include "OutputOptionEditor.h"

class KOVA_WIN_EXPORT VehicleTraceOptionEditior : public OutputOptionEditor
{
    Q_OBJECT
public:
    explicit VehicleTraceOptionEditior(QWidget* parent = nullptr);

    // Every trajectory column of the result writer, joined by "," and ended by a line feed:
    // what the main window stores when "config.json" names no header.
    static QString defaultHeader();
};
