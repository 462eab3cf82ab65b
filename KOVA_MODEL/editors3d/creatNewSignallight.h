// The window "新建3D信号灯" that completes a signal lamp placed in the 3D view: the user picks
// the lamp type, and for each head a signal controller and one of its 2D lamps (a crosswalk lamp
// for a pedestrian lamp); "确认" writes the bound ids (and "PersonLamp" for a pedestrian lamp)
// into the lamp and appends it to VynNet's lamps added in 3D. One per 3D view, reused, not
// modal; the view owns it. GUI thread only.
#pragma once
#include <QVector3D>
#include <QWidget>
#include <memory>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class LampBindings;
class QComboBox;
class QListView;
class QPushButton;
class QTableView;
class VynNet;

class KOVA_MODEL_EXPORT creatNewSignallight : public QWidget
{
    Q_OBJECT

public:
    explicit creatNewSignallight(QWidget* parent = nullptr);
    ~creatNewSignallight() override;

    // The net to append to and a copy of the lamp to complete; the caller shows the window.
    void setSignalLamp(VynNet* net, editedSignalLamp lamp);
    const editedSignalLamp& signalLamp() const { return mLamp; }

    LampBindings& bindings() { return *mpBindings; }
    void onLampTypeChanged(int index);

    QComboBox* comboBox = nullptr; // lamp type
    QTableView* tableView = nullptr;
    QListView* listView = nullptr;       // signal controllers
    QListView* listView_2 = nullptr;     // their 2D lamps
    QPushButton* pushButton = nullptr;   // "确认"
    QPushButton* pushButton_2 = nullptr; // "取消"

signals:
    // Declared for the 3D view, which connects it; the ids reach the view through the net's list.
    void conveyingLampColorId(QVector3D LightColorId);

private slots:
    void listViewSelectionChanged();
    void listViewSelectionChanged_2();
    void saveCreatSigNalLamp();

private:
    std::unique_ptr<LampBindings> mpBindings;
    VynNet* mpNet = nullptr;
    editedSignalLamp mLamp;
};
