// The form of the network configuration dialog "参数配置": scene size, background picture with
// its scale factor, the scale (shown, not editable) and whether the background picture and the
// grid lines are shown. Built in code on a widget the main window gives; the object names are
// the ones the main window and the tests look up. The main window fills and reads it (see
// KOVAConfigEditor.cpp). GUI thread only.
#pragma once
#include <QObject>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class FormConfigEditor : public QObject
{
public:
    // Owned by parent (the dialog window), so it goes with the window.
    explicit FormConfigEditor(QObject* parent) : QObject(parent) {}

    // Builds every child of the form on widget (which owns them).
    void setupUi(QWidget* widget);

    QLineEdit* lineEditSceneWidth = nullptr;
    QLineEdit* lineEditSceneHeight = nullptr;
    QPushButton* btnSelectFile = nullptr;
    QPushButton* btnRemoveBackgroup = nullptr;
    QLineEdit* leEditBackGroundPixmapScale = nullptr;
    QLineEdit* lineEditScale = nullptr; // disabled
    QRadioButton* rbtnShowBackTrue = nullptr;
    QRadioButton* rbtnShowBackFalse = nullptr;
    QRadioButton* rbtnShowGridTrue = nullptr;
    QRadioButton* rbtnShowGridFalse = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnExit = nullptr;

    // A text of the form in its translation context.
    static QString tr(const char* text);
};
