// Small pieces the demand, driver-behaviour and public-transport windows share: design sizes
// for the monitor, the "__language" rule, number texts, table cells and the message shown when
// a run holds a window's settings. GUI thread only.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

class QAbstractItemModel;
class QTableWidget;
class QWidget;

namespace DemandUi {

// A design length in pixels divided by gScreenScaling and cut to whole pixels.
KOVA_WIN_EXPORT int scaled(double designPixels);
// True when gJsonConfig holds "__language" with a value that is not null and differs from
// "zh_CN" (the key is added as null when missing, as the configuration's index operator does).
KOVA_WIN_EXPORT bool wideLanguage();
// The shortest text of the number with 6 significant digits (60.0 gives "60").
KOVA_WIN_EXPORT QString number6(double value);
// The text as a whole number or a real number; text that is not a number gives 0.
KOVA_WIN_EXPORT long toWhole(const QString& text);
KOVA_WIN_EXPORT double toReal(const QString& text);
// Text of a table widget cell, empty for a missing cell.
KOVA_WIN_EXPORT QString cellText(const QTableWidget* table, int row, int column);
// Text of a model cell (display role), empty for a missing cell.
KOVA_WIN_EXPORT QString modelText(const QAbstractItemModel* model, int row, int column);
// Appends a row of read-only cells.
KOVA_WIN_EXPORT void appendReadOnlyRow(QTableWidget* table, const QStringList& cells);
// The warning that a running simulation holds the window's settings ("提示信息").
KOVA_WIN_EXPORT void tellRunHoldsSettings(QWidget* parent);
// The text of that warning.
KOVA_WIN_EXPORT QString runHoldsSettingsText();

} // namespace DemandUi
