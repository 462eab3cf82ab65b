// The look the tools model's editors share: the angle sliders' style sheet. GUI thread.
#pragma once
#include <QString>

namespace toolseditors {

// A borderless 1-pixel groove and a 3-pixel handle in grey gradients (lighter on hover, darker
// when pressed).
inline QString sliderStyle()
{
    return QStringLiteral("QSlider::groove:horizontal { border: none; height: 1px; background: #d3d3d3; }"
                          "QSlider::handle:horizontal { border: none; width: 3px; margin: -3px 0;"
                          " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4, stop:1 #8f8f8f); }"
                          "QSlider::handle:horizontal:hover {"
                          " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #a5a5a5, stop:1 #808080); }"
                          "QSlider::handle:horizontal:pressed {"
                          " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #969696, stop:1 #6b6b6b); }");
}

} // namespace toolseditors
