// The window "三维队列对象编辑": shows every attribute of one 3D array object on the three tabs of
// the creation window and writes the whole form back on "确认"; the tab confirmed sets the kind.
// The openers connect the three "删除" buttons (and more handlers to "确认"). Top level; its
// opener owns it and the object (the editor only points to it). GUI thread only.
#pragma once
#include <QMainWindow>
#include <memory>

#include "KovaModelGlobal.h"

class FlowerbedTabs;
class VynNet;
class gflowerbed;

class KOVA_MODEL_EXPORT EditFlowerfed : public QMainWindow
{
    Q_OBJECT

public:
    explicit EditFlowerfed(QWidget* parent = nullptr);
    ~EditFlowerfed() override;

    void setVynNet(VynNet* net) { mpNet = net; }
    // Binds the object, fills the tabs, selects the tab of its kind and shows the window.
    void setFlowerbed(gflowerbed* bed);
    gflowerbed* flowerbed() const { return mpBed; }

    FlowerbedTabs& form() { return *mpTabs; }

public slots:
    void saveFlowerfedData_();
    void saveFlowerfedData_2();
    void saveFlowerfedData_3();
    void closeFlowerfedEditor_();
    void loadModelDataslot_();

private:
    void save(int tabIndex);

    std::unique_ptr<FlowerbedTabs> mpTabs;
    VynNet* mpNet = nullptr;
    gflowerbed* mpBed = nullptr;
};
