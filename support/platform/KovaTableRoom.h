// Room for the texts of a table: headings and cells shown whole where the window has the room,
// instead of cut with "…" at the width a window was once laid out for. GUI thread only; nothing is
// kept between calls.
#pragma once
#include <QList>

#include "KovaSupportGlobal.h"

class QTableView;

// The width each column asks for: its heading or its widest shown cell, whichever is wider.
KOVA_SUPPORT_EXPORT QList<int> kovaColumnsNeeded(const QTableView* table);

// Gives the table's columns the viewport's width: each column what it asks for, and what is left
// over shared out as the weights say (one weight per column; missing weights count 1). Where the
// viewport is narrower than the columns ask, every heading stays whole, the columns whose cells ask
// least more get it and the widest share the rest evenly (a long list is cut before a short name).
KOVA_SUPPORT_EXPORT void kovaShareColumnWidths(QTableView* table, const QList<int>& weights = {});

// Shares the widths now and again whenever the table is resized or its model's rows or texts
// change (the model set before; a model set later is not followed).
KOVA_SUPPORT_EXPORT void kovaKeepColumnWidthsShared(QTableView* table, const QList<int>& weights = {});

// Keeps the table at least as wide as its headings ask (frame, row headings and the vertical
// scroll bar included): the window's layout then makes room for them. Interactive and fixed
// columns narrower than their heading are widened. Call it once the table has its model.
KOVA_SUPPORT_EXPORT void kovaKeepHeadingsWhole(QTableView* table);
