// When the road items show bus lines: the bus-line view (the GUI's bus-line tool checked, or
// "select all bus lines" the last action triggered) and the bus line the view edits.
// GUI thread.
#pragma once

class GBusLine;

namespace BusLineMarks {
// Whether the view's GUI interface shows every bus line; false without a view or interface.
bool busLineViewOn();
// The view's current item when it is a bus line, else null.
GBusLine* currentBusLine();
} // namespace BusLineMarks
