// The model adjustment window ("模型调整") of the built-in 3D view: a slider and a spin box for the
// scale, the three rotations, the three moves (with the move ranges shown beside them) and the
// three sizes of one placed model or signal lamp, and the buttons "确认", "删除模型" and "取消". The
// window holds no model data and connects nothing: the view opens it on a picked model or lamp,
// sets its ranges and binds its controls (ModelAdjust3D). Top level, stays on top, not modal;
// made and deleted by the view; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class KOVA_MODEL_EXPORT setModel : public QWidget
{
    Q_OBJECT

public:
    explicit setModel(QWidget* parent = nullptr);

    QLabel* label_7 = nullptr; // the scale row's label
    QSlider* horizontalSlider_7 = nullptr;
    QDoubleSpinBox* doubleSpinBox_7 = nullptr;
    // Rotations about x, y and z.
    QSlider *horizontalSlider_4 = nullptr, *horizontalSlider_5 = nullptr, *horizontalSlider_6 = nullptr;
    QDoubleSpinBox *doubleSpinBox_6 = nullptr, *doubleSpinBox_5 = nullptr, *doubleSpinBox_4 = nullptr;
    // Moves along x, up and along z (metres), each between its lower and upper range edit.
    QLineEdit *lineEdit_5 = nullptr, *lineEdit_6 = nullptr;
    QSlider* horizontalSlider = nullptr;
    QDoubleSpinBox* doubleSpinBox_3 = nullptr;
    QLineEdit *lineEdit_3 = nullptr, *lineEdit_4 = nullptr;
    QSlider* horizontalSlider_2 = nullptr;
    QDoubleSpinBox* doubleSpinBox = nullptr;
    QLineEdit *lineEdit = nullptr, *lineEdit_2 = nullptr;
    QSlider* horizontalSlider_3 = nullptr;
    QDoubleSpinBox* doubleSpinBox_2 = nullptr;
    // Length, width and height (metres; models only).
    QSlider *horizontalSlider_8 = nullptr, *horizontalSlider_9 = nullptr, *horizontalSlider_10 = nullptr;
    QDoubleSpinBox *model_Length = nullptr, *model_Width = nullptr, *model_Height = nullptr;
    QPushButton* pushButton_ok = nullptr;    // "确认"
    QPushButton* pushButton_clone = nullptr; // "删除模型"
    QPushButton* pushButton = nullptr;       // "取消"
};
