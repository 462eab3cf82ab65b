// The signal-lamp state output window: whether a run writes the lamp-state file, its folder
// and its columns (see OutputOptionEditor). Made once by the main window.
#pragma once
#include "OutputOptionEditor.h"

class KOVA_WIN_EXPORT SignalLampStatusOptionEditor : public OutputOptionEditor
{
    Q_OBJECT
public:
    explicit SignalLampStatusOptionEditor(QWidget* parent = nullptr);

    // Every lamp-state column of the result writer, joined by "," and ended by a line feed:
    // what the main window stores when "config.json" names no header.
    static QString defaultHeader();
};
