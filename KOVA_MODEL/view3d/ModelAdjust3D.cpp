/*
 * Ties sliders and spin boxes to the fields of a model or lamp record. Each row is first given its
 * range and value by setUp and only then connected by bindRow, so opening a window writes nothing.
 * After that the slider is the one writer: it stores its whole number divided by the row's factor,
 * and a spin box reaches the record only by moving its slider. The restore functions use the same
 * path by setting spin boxes. The range edits must be filled before binding, because the move rows
 * read their limits from them.
 */
#include "ModelAdjust3D.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>

#include "NetworkChanges.h"
#include "PlacedModels3D.h"
#include "Scene3DRecords.h"
#include "setModel.h"

namespace {

// A slider and its spin box: the slider holds the value times its factor as a whole number.
struct Row
{
    QSlider* slider;
    QDoubleSpinBox* spin;
};

// The value fields are set after their ranges because Qt holds a value to the range in force. A
// step of 0 keeps the step the spin box came with.
void setUp(const Row& row, int low, int high, int value, double spinLow, double spinHigh, double step, double spinValue)
{
    // Set before the bindings exist: opening the window changes no record.
    row.slider->setRange(low, high);
    row.slider->setValue(value);
    row.spin->setRange(spinLow, spinHigh);
    if (step > 0)
        row.spin->setSingleStep(step);
    row.spin->setValue(spinValue);
}

// Binds a row both ways: the slider writes through apply (v: the slider's value) and shows
// shown(v) in the spin box; the spin box moves the slider to toSlider(d).
void bindRow(const Row& row, const std::function<void(int)>& apply, const std::function<double(int)>& shown,
             const std::function<int(double)>& toSlider)
{
    QSlider* slider = row.slider;
    QDoubleSpinBox* spin = row.spin;
    // The lambdas hold copies of the functions, so the caller's may go; the connection ends with
    // the slider. The record is written before shown runs, as some rows read the record back to
    // show it.
    QObject::connect(slider, &QSlider::valueChanged, slider, [spin, apply, shown](int v) {
        apply(v);
        NetworkChanges::ofOpenNetwork().markChanged(); // the object moved, turned or scaled
        const QSignalBlocker blocker(spin);            // the shown value must not move the slider back
        spin->setValue(shown(v));
    });
    // A slider signals only a real change of its whole number. With factor 10, going from 1.23 to
    // 1.27 asks for 12 both times, and the record is not written again.
    QObject::connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), spin,
                     [slider, toSlider](double d) { slider->setValue(toSlider(d)); });
}

// Cuts the fraction off before limiting: 7.9 becomes 7, and 0.4 becomes 0 and is then raised to a
// low bound of 1.
int clampInt(double value, int low, int high)
{
    return std::clamp(int(value), low, high);
}

// A move row whose spin value is clamped to the range edits read at each change, or to the
// bounds read when the window opened.
std::function<int(double)> moveToSlider(const QLineEdit* low, const QLineEdit* high, double factor, bool readNow)
{
    // Read once here, while the window is being bound; the lambda takes these copies when readNow
    // is false, and otherwise reads the edits, which must then live as long as the spin box.
    const double lowAtOpen = ModelAdjust3D::rangeValue(low), highAtOpen = ModelAdjust3D::rangeValue(high);
    return [low, high, factor, readNow, lowAtOpen, highAtOpen](double d) {
        const double a = readNow ? ModelAdjust3D::rangeValue(low) : lowAtOpen;
        const double b = readNow ? ModelAdjust3D::rangeValue(high) : highAtOpen;
        // min and max put the bounds in order, as std::clamp needs, even if the user typed them
        // the wrong way round. With -750 to 750 and factor 10, 800 becomes 750 and then slider
        // value 7500.
        return int(std::clamp(d, std::min(a, b), std::max(a, b)) * factor);
    };
}

struct MoveRow
{
    Row row;
    QLineEdit *low, *high;
    // Slider steps per metre: 10 gives steps of 0.1 m, 100 gives steps of 1 cm.
    double factor;
    int axis;     // 0 x, 1 height, 2 z
    bool readNow; // the spin box reads the range edits at each change
};

QList<MoveRow> moveRows(setModel* w)
{
    // A model's x and height rows read their range edits again at each change, its z row not.
    return {{{w->horizontalSlider, w->doubleSpinBox_3}, w->lineEdit_5, w->lineEdit_6, 10, 0, true},
            {{w->horizontalSlider_2, w->doubleSpinBox}, w->lineEdit_3, w->lineEdit_4, 100, 1, true},
            {{w->horizontalSlider_3, w->doubleSpinBox_2}, w->lineEdit, w->lineEdit_2, 10, 2, false}};
}

// Needs the range edits filled already. At 12.34 m with factor 10 the slider starts at 123 while
// the spin box is given the full 12.34; the record keeps its value until something moves.
void setUpMove(const MoveRow& move, double metres)
{
    const double low = ModelAdjust3D::rangeValue(move.low), high = ModelAdjust3D::rangeValue(move.high);
    setUp(move.row, int(low * move.factor), int(high * move.factor), int(metres * move.factor), low, high, 0.1, metres);
    if (move.axis == 2)
        move.row.slider->setSingleStep(1);
}

// axis must be 0, 1 or 2; it is used as an index without a check.
const Row rotationRow(setModel* w, int axis)
{
    const Row rows[] = {{w->horizontalSlider_4, w->doubleSpinBox_6},
                        {w->horizontalSlider_5, w->doubleSpinBox_5},
                        {w->horizontalSlider_6, w->doubleSpinBox_4}};
    return rows[axis];
}

void bindRotation(const Row& row, float* angle)
{
    // The slider counts tenths of a degree, so 12.3 degrees stands at 123 and the ends lie at
    // 1800. angle is kept by address and must outlive the row.
    setUp(row, -1800, 1800, int(*angle * 10), -180, 180, 0.1, double(*angle));
    bindRow(
        row, [angle](int v) { *angle = float(v / 10.0); }, [](int v) { return v / 10.0; },
        [](double d) { return std::clamp(int(d * 10), -1800, 1800); });
}

} // namespace

double ModelAdjust3D::rangeValue(const QLineEdit* edit)
{
    return edit ? edit->text().toDouble() : 0.0;
}

// Must run before the rows are bound. The texts are written and later read with a point as decimal
// sign, so a ground 1500 m wide gives -750 and 750 and reads back the same.
void ModelAdjust3D::setRanges(setModel* w, int mode, const AdjustUnits3D& units)
{
    if (mode == 2)
        w->label_7->setText(QStringLiteral("缩放(0.01-5.00)"));
    w->lineEdit_5->setText(QStringLiteral("%1").arg(-units.groundWidth * 0.5));
    w->lineEdit_6->setText(QStringLiteral("%1").arg(units.groundWidth * 0.5));
    w->lineEdit->setText(QStringLiteral("%1").arg(-units.groundDepth * 0.5));
    w->lineEdit_2->setText(QStringLiteral("%1").arg(units.groundDepth * 0.5));
    w->lineEdit_3->setText(QStringLiteral("-999"));
    w->lineEdit_4->setText(QStringLiteral("999"));
}

void ModelAdjust3D::bindModel(setModel* w, ModelInfo* model, const AdjustUnits3D& units,
                              const std::function<void()>& changed, QVector3D* gizmoCentre, float* gizmoScale)
{
    const double m = units.metresPerWorldUnit;
    // Scale: the slider holds the ratio to the base scale in fifths.
    const double base = model->baseScale != 0 ? model->baseScale : 1.0;
    // With base 2 and scale 3 the ratio is 1.5: the slider starts at int(7.5) = 7 and the spin box
    // at 1.5. Slider value 8 then stores 8 * 2 / 5 = 3.2, shown as 1.6.
    setUp({w->horizontalSlider_7, w->doubleSpinBox_7}, 1, 10000, int(model->scale / base * 5), 0.01, 20000, 0.01,
          model->scale / base);
    bindRow(
        {w->horizontalSlider_7, w->doubleSpinBox_7},
        [model, base, gizmoScale, changed](int v) {
            model->scale = v * base / 5;
            // The gizmo grows with the model, at 2.5 times the scale ratio.
            if (gizmoScale)
                *gizmoScale = float(v * 2.5 / 5);
            // Comes last, after the fields it works from have been written.
            changed();
        },
        [model, base](int) { return model->scale / base; }, [](double d) { return clampInt(d * 5, 1, 10000); });

    for (int axis = 0; axis < 3; ++axis) {
        float* angle = &model->rotation[axis];
        // Bound before the connection below on purpose: Qt runs the slots of one signal in the
        // order they were connected, so changed finds the new angle in place.
        bindRotation(rotationRow(w, axis), angle);
        // The rotation's own binding writes the angle; the model's matrix follows.
        QObject::connect(rotationRow(w, axis).slider, &QSlider::valueChanged, w, [changed](int) { changed(); });
    }

    for (const MoveRow& move : moveRows(w)) {
        const int axis = move.axis;
        setUpMove(move, double(model->position[axis]) * m);
        const double factor = move.factor;
        bindRow(
            move.row,
            [model, gizmoCentre, axis, factor, m, changed](int v) {
                // From slider to metres to world units: 125 with factor 10 is 12.5 m, which at 0.5
                // m per world unit is 25.
                const float world = float(v / factor / m);
                model->position[axis] = world;
                if (gizmoCentre)
                    (*gizmoCentre)[axis] = world;
                changed();
            },
            [factor](int v) { return v / factor; }, moveToSlider(move.low, move.high, factor, move.readNow));
    }

    const struct
    {
        Row row;
        double* size;
    } sizes[] = {{{w->horizontalSlider_8, w->model_Length}, &model->lengthFactor},
                 {{w->horizontalSlider_9, w->model_Width}, &model->widthFactor},
                 {{w->horizontalSlider_10, w->model_Height}, &model->heightFactor}};
    for (const auto& size : sizes) {
        double* field = size.size;
        // Sizes run in centimetres: a field of 9 world units at 0.5 m each is 4.5 m, so the slider
        // starts at 450.
        setUp(size.row, 1, 99999, int(*field * m * 100), 0.01, 999, 0.01, *field* m);
        bindRow(
            size.row,
            [field, m, changed](int v) {
                *field = v / 100.0 / m;
                changed();
            },
            [](int v) { return v / 100.0; }, [](double d) { return clampInt(d * 100, 1, 99999); });
    }
}

namespace {

// The lamp rows of either lamp window, found by their object names (both windows use the same).
struct LampControls
{
    Row scale;
    MoveRow moves[3];
    Row rotations[3];
    // One missing control turns this false for good; the remaining lookups still run, and the
    // caller has to test it before using a pointer.
    bool complete = true;
};

LampControls lampControls(QWidget* w)
{
    LampControls c;
    const auto slider = [w, &c](const char* name) {
        auto* found = w->findChild<QSlider*>(QLatin1String(name));
        c.complete = c.complete && found;
        return found;
    };
    const auto spin = [w, &c](const char* name) {
        auto* found = w->findChild<QDoubleSpinBox*>(QLatin1String(name));
        c.complete = c.complete && found;
        return found;
    };
    const auto edit = [w, &c](const char* name) {
        auto* found = w->findChild<QLineEdit*>(QLatin1String(name));
        c.complete = c.complete && found;
        return found;
    };
    c.scale = {slider("horizontalSlider_7"), spin("doubleSpinBox_7")};
    // A lamp's x and z rows keep the bounds they opened with; its height row reads them again.
    c.moves[0] = {
        {slider("horizontalSlider"), spin("doubleSpinBox_3")}, edit("lineEdit_5"), edit("lineEdit_6"), 10, 0, false};
    c.moves[1] = {
        {slider("horizontalSlider_2"), spin("doubleSpinBox")}, edit("lineEdit_3"), edit("lineEdit_4"), 100, 1, true};
    c.moves[2] = {
        {slider("horizontalSlider_3"), spin("doubleSpinBox_2")}, edit("lineEdit"), edit("lineEdit_2"), 10, 2, false};
    c.rotations[0] = {slider("horizontalSlider_4"), spin("doubleSpinBox_6")};
    c.rotations[1] = {slider("horizontalSlider_5"), spin("doubleSpinBox_5")};
    c.rotations[2] = {slider("horizontalSlider_6"), spin("doubleSpinBox_4")};
    return c;
}

} // namespace

void ModelAdjust3D::bindLamp(setModel* w, editedSignalLamp* lamp, const AdjustUnits3D& units)
{
    bindLampControls(w, lamp, units, false);
}

bool ModelAdjust3D::bindLampControls(QWidget* w, editedSignalLamp* lamp, const AdjustUnits3D& units, bool newLamp)
{
    // Tested before the first setUp, so a window lacking a control is left untouched rather than
    // half bound.
    const LampControls c = lampControls(w);
    if (!c.complete)
        return false;
    const double m = units.metresPerWorldUnit;
    // Scale in hundredths: up to 5 (the new-lamp window's spin box stops there too).
    setUp(c.scale, 1, 500, int(lamp->scale * 100), 0.01, newLamp ? 5 : 500, 0, double(lamp->scale));
    bindRow(
        c.scale, [lamp](int v) { lamp->scale = float(v / 100.0); }, [](int v) { return v / 100.0; },
        [](double d) { return clampInt(d * 100, 1, 500); });
    // c and its rows end with this call, so the lambdas take axis, factor and m by value; only the
    // lamp itself is held by address.
    for (const MoveRow& move : c.moves) {
        const int axis = move.axis;
        const double factor = move.factor;
        setUpMove(move, double(lamp->position[axis]) * m);
        bindRow(
            move.row, [lamp, axis, factor, m](int v) { lamp->position[axis] = float(v / factor / m); },
            [factor](int v) { return v / factor; }, moveToSlider(move.low, move.high, factor, move.readNow));
    }
    for (int axis = 0; axis < 3; ++axis)
        bindRotation(c.rotations[axis], &lamp->euler[axis]);
    return true;
}

// Has to run before bindLampControls, which reads the move limits from these edits. An edit that
// the window lacks is passed over.
void ModelAdjust3D::setNewLampRanges(QWidget* w, const AdjustUnits3D& units)
{
    const struct
    {
        const char *low, *high;
        QString lowText, highText;
    } ranges[] = {
        {"lineEdit_5", "lineEdit_6", QStringLiteral("%1").arg(-units.groundWidth * 0.5),
         QStringLiteral("%1").arg(units.groundWidth * 0.5)},
        {"lineEdit_3", "lineEdit_4", QStringLiteral("-50"), QStringLiteral("50")},
        {"lineEdit", "lineEdit_2", QStringLiteral("%1").arg(-units.groundDepth * 0.5),
         QStringLiteral("%1").arg(units.groundDepth * 0.5)},
        {"lineEdit_11", "lineEdit_12", QStringLiteral("-180"), QStringLiteral("180")},
        {"lineEdit_9", "lineEdit_10", QStringLiteral("-180"), QStringLiteral("180")},
        {"lineEdit_7", "lineEdit_8", QStringLiteral("-180"), QStringLiteral("180")},
        {"lineEdit_13", "lineEdit_14", QStringLiteral("0.01"), QStringLiteral("5")},
    };
    for (const auto& range : ranges) {
        if (auto* low = w->findChild<QLineEdit*>(QLatin1String(range.low)))
            low->setText(range.lowText);
        if (auto* high = w->findChild<QLineEdit*>(QLatin1String(range.high)))
            high->setText(range.highText);
    }
}

// Sets spin boxes only: each change travels through its slider into the live lamp, which also
// marks the network as changed. A box that already shows the saved value sends nothing.
void ModelAdjust3D::restoreLamp(QWidget* w, const editedSignalLamp& saved, const AdjustUnits3D& units)
{
    const LampControls c = lampControls(w);
    if (!c.complete)
        return;
    const double m = units.metresPerWorldUnit;
    c.scale.spin->setValue(double(saved.scale));
    for (int axis = 0; axis < 3; ++axis)
        c.rotations[axis].spin->setValue(double(saved.euler[axis]));
    for (const MoveRow& move : c.moves)
        move.row.spin->setValue(double(saved.position[move.axis]) * m);
}

void ModelAdjust3D::restoreModel(setModel* w, const ModelInfo& saved, const AdjustUnits3D& units)
{
    const double m = units.metresPerWorldUnit;
    // The box shows the ratio to the base scale; a base of 0 counts as 1, as it does in bindModel,
    // so both agree on what the number means.
    w->doubleSpinBox_7->setValue(saved.baseScale != 0 ? saved.scale / saved.baseScale : saved.scale);
    // Boxes 6, 5 and 4 belong to x, y and z, the same pairing as in rotationRow.
    w->doubleSpinBox_6->setValue(double(saved.rotation.x()));
    w->doubleSpinBox_5->setValue(double(saved.rotation.y()));
    w->doubleSpinBox_4->setValue(double(saved.rotation.z()));
    w->doubleSpinBox_3->setValue(double(saved.position.x()) * m);
    w->doubleSpinBox->setValue(double(saved.position.y()) * m);
    w->doubleSpinBox_2->setValue(double(saved.position.z()) * m);
}
