// Binds the controls of a model adjustment window (setModel) to the record of a picked placed model
// (ModelInfo) or of a signal pole's edited lamp (editedSignalLamp): each slider writes its quantity
// into the record at once, shows the value in its spin box and tells the view; each spin box moves
// its slider (clamped to the slider's range and resolution), which then writes the record. The
// window shows metres and degrees; the records hold world units. The records are held by address
// while the window lives (the view closes the window before it drops a record). GUI thread only.
#pragma once
#include <QVector3D>
#include <functional>

#include "KovaModelGlobal.h"

class QWidget;
class setModel;
struct ModelInfo;
struct editedSignalLamp;

struct KOVA_MODEL_EXPORT AdjustUnits3D
{
    double metresPerWorldUnit = 1;                 // scene pixels per world unit times metres per scene pixel
    double groundWidth = 1500, groundDepth = 1500; // metres: the move ranges are +- half of them
};

class KOVA_MODEL_EXPORT ModelAdjust3D
{
public:
    // Fills the move range edits: x and z +- half the ground's width and depth, the height -999
    // to 999; mode 2 (a lamp) also labels the scale row "缩放(0.01-5.00)". Mode 1 is a model.
    static void setRanges(setModel* window, int mode, const AdjustUnits3D& units);

    // The ten rows of a placed model. changed runs after every change the sliders make (the view
    // rebuilds the model's matrix and box and writes a datum mark back); gizmoCentre follows the
    // moves and gizmoScale the scale (either may be null).
    static void bindModel(setModel* window, ModelInfo* model, const AdjustUnits3D& units,
                          const std::function<void()>& changed, QVector3D* gizmoCentre, float* gizmoScale);
    // The scale, move and rotation rows of a pole's edited lamp; the size rows stay unbound.
    static void bindLamp(setModel* window, editedSignalLamp* lamp, const AdjustUnits3D& units);
    // The same rows of any lamp window, found by their object names (the new-lamp window uses the
    // model window's names); newLamp: the scale spin box stops at 5. False, and nothing bound,
    // when a control is missing.
    static bool bindLampControls(QWidget* window, editedSignalLamp* lamp, const AdjustUnits3D& units, bool newLamp);
    // The new-lamp window's range edits: x and z +- half the ground, the height -50 to 50, each
    // rotation -180 to 180, the scale 0.01 to 5 (the rotation and scale ones are shown only).
    static void setNewLampRanges(QWidget* window, const AdjustUnits3D& units);
    // Cancel of the new-lamp window: the saved lamp's scale, rotations and position (metres) go
    // back into the spin boxes, whose bindings carry them into the live lamp.
    static void restoreLamp(QWidget* window, const editedSignalLamp& saved, const AdjustUnits3D& units);

    // Cancel: the saved copy's scale ratio, rotations and position (metres) go back into the spin
    // boxes, whose bindings carry them into the live record; the sizes stay as edited.
    static void restoreModel(setModel* window, const ModelInfo& saved, const AdjustUnits3D& units);

    // A range edit read as a number; a text that is no number reads as 0.
    static double rangeValue(const class QLineEdit* edit);
};
