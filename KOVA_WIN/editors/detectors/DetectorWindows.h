// What the editor and property windows of the collectors, queue counters and travel-time
// detectors share: the network scale, number formats, the window set-up, the grid rows of their
// forms, the re-parenting to the desktop and the undo entry of a save. GUI thread only.
// Units: lengths scene pixels in records, metres in the windows; speeds pixels per second and km/h.
#pragma once
#include <QString>

#include "KovaWinGlobal.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QWidget;

namespace DetectorWindows {

// Metres per scene pixel of the open network (1 without one).
KOVA_WIN_EXPORT double scale();
// A value in the general format with six significant digits.
KOVA_WIN_EXPORT QString number(double value);
// The text as a number; a text that is not one gives 0.
KOVA_WIN_EXPORT int toInt(const QString& text);
KOVA_WIN_EXPORT double toDouble(const QString& text);
// Whether "__language" is present, not null and not "zh_CN".
KOVA_WIN_EXPORT bool otherLanguage();
// Title, icon, size (design pixels divided by the screen scaling), modality and, when asked,
// no minimize and maximize buttons.
KOVA_WIN_EXPORT void setUpWindow(QMainWindow* window, const QString& title, const QString& icon, int width, int height,
                                 bool withoutMinMax);
// A caption at (row, column) and a value label or line edit beside it, with its object name.
KOVA_WIN_EXPORT QLabel* valueLabel(QWidget* form, QGridLayout* grid, const QString& caption, const char* captionName,
                                   const char* name, int row, int column);
KOVA_WIN_EXPORT QLineEdit* lineEdit(QWidget* form, QGridLayout* grid, const QString& caption, const char* captionName,
                                    const char* name, int row, int column);
// Makes the window an independent top-level window under the desktop widget.
KOVA_WIN_EXPORT void reparentToDesktop(QMainWindow* window);

} // namespace DetectorWindows
