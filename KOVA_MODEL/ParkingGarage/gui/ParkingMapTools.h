// The parking map tools that act on right-button releases: one places a
// decision point on a lane (through the naming dialog), one adds a route from
// the selected decision point to the region clicked, one removes that route.
// Created once by the model's GUI part and kept; GUI thread only. Every refusal
// is one box through the dialog service.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "GMapTool.h"
#include "KovaModelGlobal.h"
#include "ParkingDeciEditor.h"

class GLink;
class GParkingDecisionPoint;
class GParkingRegion;
class QLineEdit;

// Names a new decision point: the id is drawn when the dialog opens; OK makes
// the point.
class KOVA_MODEL_EXPORT ParkingDeciCreateEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit ParkingDeciCreateEditor(QWidget* parent = nullptr);
    // Draws the id ("获取ParkingDeciPointID出错!" when it cannot) and shows the
    // dialog for a point at location scene units along the link.
    bool showFor(double location, GLink* link);
    QLineEdit* idEdit() const { return mpId; }
    QLineEdit* nameEdit() const { return mpName; }

public slots:
    // The decision point with its undo entry "新建停车决策点"; the window closes.
    void save();
    void closeWindow() { close(); }

private:
    QLineEdit* mpId;
    QLineEdit* mpName;
    double mLocation = 0;
    GLink* mpLink = nullptr;
};

class KOVA_MODEL_EXPORT GMapToolEditParkingDeciPoint : public GMapTool
{
    Q_OBJECT
public:
    GMapToolEditParkingDeciPoint();
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;
    ParkingDeciCreateEditor* createEditor() const { return mpCreateEditor.get(); }
    // The decision point editor opened last (one per edit request, gone when closed).
    ParkingDeciEditor* lastEditor() const { return mpLastEditor; }

private:
    std::unique_ptr<ParkingDeciCreateEditor> mpCreateEditor;
    QPointer<ParkingDeciEditor> mpLastEditor;
};

class KOVA_MODEL_EXPORT GMapToolEditParkingRouter : public GMapTool
{
    Q_OBJECT
public:
    explicit GMapToolEditParkingRouter(bool enabled);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;
    // The route from the point to the region found at the last release; false
    // (after a box when refused) when none was added.
    bool addRouting(GParkingDecisionPoint* point);

private:
    bool mEnabled;
    GParkingRegion* mpRegionItem = nullptr;
    GParkingDecisionPoint* mpDeciPoint = nullptr;
};

class KOVA_MODEL_EXPORT GMapToolDelParkingRouter : public GMapTool
{
    Q_OBJECT
public:
    GMapToolDelParkingRouter();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool isEditTool() override { return true; }
    int type() override;

private:
    GParkingRegion* mpRegionItem = nullptr;
    GParkingDecisionPoint* mpDeciPoint = nullptr;
};
