// The two-form call of the driving hooks of a plug-in: most CustomerSimulator hooks exist in
// scene units and with a trailing UnitOfMeasure*. The value is offered to the scene-unit form
// first; when that declines, the value in metres is offered to the unit form with the unit set to
// Metric, and its answer is brought back to pixels when the unit is still Metric. The hooks work
// on copies: the caller's value changes only when a form answers true. Called from the worker
// thread that drives the vehicle.
#pragma once

#include "UnitOfMeasure.h"

namespace DrivingPluginCalls {

// sceneForm(double&) -> bool, unitForm(double&, UnitOfMeasure*) -> bool; metresPerPixel the scale.
template <typename SceneForm, typename UnitForm>
bool askBothForms(double& value, double metresPerPixel, SceneForm sceneForm, UnitForm unitForm)
{
    double scene = value;
    if (sceneForm(scene)) {
        value = scene;
        return true;
    }
    double metres = value * metresPerPixel;
    UnitOfMeasure unit = Metric;
    if (unitForm(metres, &unit)) {
        value = unit == Metric ? metres / metresPerPixel : metres;
        return true;
    }
    return false;
}

} // namespace DrivingPluginCalls
