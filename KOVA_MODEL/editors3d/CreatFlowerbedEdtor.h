// The window "快速创建三维队列对象": after a straight line was drawn (by the array map tool on the
// 2D view or in the 3D view's array mode) it creates one 3D array object along it - a row of
// models, a solid or a dashed marking, by the tab confirmed - with its break-point handles, lists
// it in VynNet and puts it on the network scene. Top level, created hidden by its opener, which
// owns it; closing only hides it. GUI thread only. Points are scene pixels, fields metres.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QVector3D>
#include <functional>
#include <memory>

#include "KovaModelGlobal.h"

class FlowerbedTabs;
class VynNet;
class gflowerbed;

class KOVA_MODEL_EXPORT CreatFlowerbedEdtor : public QMainWindow
{
    Q_OBJECT

public:
    explicit CreatFlowerbedEdtor(QWidget* parent = nullptr);
    ~CreatFlowerbedEdtor() override;

    void setVynNet(VynNet* net) { mpNet = net; }
    // Fills the tabs from the drawn line (scene pixels) and shows the window. The caller's flags
    // and preview are released when the window finishes (both flags cleared, dropPreview run
    // once: the 3D view deletes its preview mesh there), only when both flags are given; the map
    // tool gives none.
    void initForm(const QPointF& start, const QPointF& end, bool* drawing = nullptr,
                  std::function<void()> dropPreview = {}, bool* drawingLine = nullptr);

    // Points every step (scene pixels) along the polyline, the first one step after its first
    // point; each point as (x, height, y). Fewer than two points give none.
    static QList<QVector3D> pointsAlongPolyline(const QList<QVector3D>& points, double step);

    FlowerbedTabs& form() { return *mpTabs; }
    QString modelPathMember() const { return mModelPath; }

signals:
    void addtosceneRequested(gflowerbed* pgflowerbed);

public slots:
    void closeFlowerbedEditor();
    void saveFlowerbedData();
    void saveFlowerbedData2();
    void saveFlowerbedData3();
    void loadModelDataslot();

private:
    // Creates the object of the kind of the tab confirmed, then releases and closes.
    void create(int tabIndex);
    void release();

    std::unique_ptr<FlowerbedTabs> mpTabs;
    QPointF mStart, mEnd; // the drawn line, scene pixels, kept at full precision
    QString mModelPath;
    VynNet* mpNet = nullptr;
    bool* mpDrawing = nullptr;
    std::function<void()> mDropPreview;
    bool* mpDrawingLine = nullptr;
};
