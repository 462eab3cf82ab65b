// The window "新建信号灯编辑" of a signal lamp added in the 3D view: it shows which 2D lamps the
// lamp's heads are bound to and lets the user rebind them, and carries the scale, rotation and
// move rows that the 3D view ties to the lamp. It never writes into the lamp: the view reads
// lampIds() on "确认". Made by the 3D view for one lamp and deleted by it; modal. GUI thread only.
#pragma once
#include <QVector3D>
#include <QWidget>
#include <memory>

#include "KovaModelGlobal.h"

class LampBindings;
class QDoubleSpinBox;
class QLineEdit;
class QListView;
class QPushButton;
class QSlider;
class QTableView;

class KOVA_MODEL_EXPORT editSignalLampWidgets : public QWidget
{
    Q_OBJECT

public:
    explicit editSignalLampWidgets(QWidget* parent = nullptr);
    ~editSignalLampWidgets() override;

    // Shows the lamp's bindings: the lamp-id triple and the name ("PersonLamp": one pedestrian
    // head bound to a crosswalk lamp).
    void setSignalLamp(const QVector3D& lampIds, const QString& name);
    // The triple the table describes now.
    QVector3D lampIds() const;

    LampBindings& bindings() { return *mpBindings; }

    // One control row of the placement area: its range texts, slider and spin box.
    struct ControlRow
    {
        QLineEdit* lower = nullptr;
        QLineEdit* upper = nullptr;
        QSlider* slider = nullptr;
        QDoubleSpinBox* spinBox = nullptr;
    };
    ControlRow scale, rotateX, rotateY, rotateZ, moveX, moveY, moveZ;

    QTableView* tableView = nullptr;
    QListView* listView = nullptr;       // signal controllers
    QListView* listView_2 = nullptr;     // their 2D lamps
    QPushButton* pushButton = nullptr;   // "确认"
    QPushButton* pushButton_2 = nullptr; // "删除模型"
    QPushButton* pushButton_3 = nullptr; // "取消"

private slots:
    void listViewSelectionChanged();
    void listViewSelectionChanged_2();

private:
    std::unique_ptr<LampBindings> mpBindings;
    QString mName;
};
