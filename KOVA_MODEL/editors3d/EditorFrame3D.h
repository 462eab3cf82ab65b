// What the editor windows of 3D objects share: the window set-up (icon, title, stay-on-top and
// application-modal flags), the outlined button look, the form widgets built by object name, the
// file chooser that stores paths relative to the base folder, the unit conversions between form
// values (metres, degrees) and scene pixels / 3D world units, and the id proposal. Free functions
// and plain values, no state; GUI thread only.
//
// Units: s is the network scale (metres per scene pixel, read anew at every call), k the world
// factor of VynNet (scene pixels per 3D world unit). Pixels = metres / s, world units = pixels / k.
// Form coordinates: X metres east (scene x * s), Y metres north (-scene y * s), Z metres up.
#pragma once
#include <QList>
#include <QString>

#include "KovaModelGlobal.h"

class QDoubleSpinBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPushButton;
class QVBoxLayout;
class QWidget;
class VynNet;

namespace EditorFrame3D {

// --- Window ---
// Sets object name (the form's name, also the translation context of its texts), the icon, the
// title, adds Qt::WindowStaysOnTopHint when asked and sets Qt::WA_ShowModal when asked. The window
// is never deleted on close: closing only hides it.
KOVA_MODEL_EXPORT void setUpWindow(QWidget* window, const QString& formName, const QString& title, bool staysOnTop,
                                   bool showModal);
// A main window's frame: a central widget with a vertical layout (returned), an empty menu bar, an
// empty tool bar "mainToolBar" and a status bar "statusBar".
KOVA_MODEL_EXPORT QVBoxLayout* setUpMainWindow(QMainWindow* window, const QString& formName, const QString& title,
                                               bool staysOnTop, bool showModal);
// The raised title panel with the heading in "黑体" 16 pt, appended to layout.
KOVA_MODEL_EXPORT void addTitle(QVBoxLayout* layout, QWidget* parent, const QString& text);
// The form text in the form's translation context.
KOVA_MODEL_EXPORT QString formText(const QString& formName, const char* text);

// --- Form widgets (object names as given) ---
KOVA_MODEL_EXPORT QString buttonStyle();
// An action button ("确认", "取消", "删除") with the outlined look.
KOVA_MODEL_EXPORT QPushButton* actionButton(QWidget* parent, const QString& objectName, const QString& text);
// A browse button: the file icon, no text.
KOVA_MODEL_EXPORT QPushButton* browseButton(QWidget* parent, const QString& objectName);
KOVA_MODEL_EXPORT QLabel* label(QWidget* parent, const QString& text, int minimumWidth = 0);
KOVA_MODEL_EXPORT QLineEdit* lineEdit(QWidget* parent, const QString& objectName, bool readOnly = false);
KOVA_MODEL_EXPORT QDoubleSpinBox* doubleSpinBox(QWidget* parent, const QString& objectName, double minimum,
                                                double maximum, double step, int decimals,
                                                const QString& suffix = QString());
// One cell of a form row: a label (none for an empty text), then the widget (none for null).
struct KOVA_MODEL_EXPORT FormCell
{
    QString text;
    QWidget* widget = nullptr;
};
// Lays the cells out in grid row `row`, column after column from 0.
KOVA_MODEL_EXPORT void addRow(QGridLayout* grid, int row, QWidget* parent, const QList<FormCell>& cells);
// A row: a stretch, then a button box (child of parent) holding confirm (accept role), a middle
// button when given (action role: "删除", "删除模型") and cancel (reject role), in this order on
// every desktop. The buttons keep their names, texts, looks and connections. The network document
// counts the confirm and the middle button's removal as edits.
KOVA_MODEL_EXPORT QHBoxLayout* confirmCancelRow(QWidget* parent, QPushButton* confirm, QPushButton* cancel,
                                                QPushButton* middle = nullptr);

// --- File chooser ---
// The filters of the choosers.
KOVA_MODEL_EXPORT QString modelFilter();   // "Model Files (*.obj *.fbx)"
KOVA_MODEL_EXPORT QString textureFilter(); // "Textures (*.png *.jpg *.bmp)"
// The folder stored paths are relative to: the base folder of the support library, else the
// application folder (the folder holding the models folder).
KOVA_MODEL_EXPORT QString baseFolder();
// path relative to the base folder ("Models3d/交通绿化/tree4.obj", "../x/a.obj"); an empty path
// stays empty.
KOVA_MODEL_EXPORT QString relativeToBase(const QString& path);
// Asks through the dialog service for one existing file, starting in the models folder followed by
// startSuffix ("/" or "/材质纹理/") when that folder exists, else in the base folder. A chosen file
// is written into target relative to the base folder (absolute when asked); a cancel leaves target
// as it was. Returns true when a file was chosen.
KOVA_MODEL_EXPORT bool chooseFile(QWidget* dialog, const QString& startSuffix, const QString& filter, QLineEdit* target,
                                  bool absolute = false);
// Asks through the dialog service for a folder below which to look, starting in the models folder;
// the answer relative to the base folder, empty on cancel.
KOVA_MODEL_EXPORT QString chooseFolder(QWidget* dialog);

// --- Units and numbers ---
// s: metres per scene pixel; a network without a scale, or with 0, counts as one metre a pixel.
KOVA_MODEL_EXPORT double sceneScale();
// k: scene pixels per 3D world unit; 1 without a net.
KOVA_MODEL_EXPORT float worldFactor(const VynNet* net);
// Text to number as the forms read them: a text that is not a number gives 0.
KOVA_MODEL_EXPORT float readNumber(const QString& text);
KOVA_MODEL_EXPORT int readId(const QString& text);
// The spin box's value as its text without the suffix reads.
KOVA_MODEL_EXPORT float readSpinBox(const QDoubleSpinBox* box);
// General format, six significant digits.
KOVA_MODEL_EXPORT QString formatNumber(double value);
// The id proposed for a new object: the largest id in use plus 1, whenEmpty for an empty list, so
// that a proposal never repeats an id that is still in the list.
KOVA_MODEL_EXPORT int proposeId(const QList<int>& ids, int whenEmpty);

} // namespace EditorFrame3D
