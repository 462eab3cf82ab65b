/*
 * Turns a drawn straight line into one gflowerbed with break-point handles spaced along it.
 * initForm stores the line and fills the tabs, and the confirm button of a tab leads to create()
 * with that tab's index. create() keeps the drawn start and direction but takes the length from
 * the form, samples the line at the model spacing, inserts a handle per sample and hands the
 * object over. Confirming and cancelling both run release(), which resets the caller's drawing
 * flags and preview, before the window closes.
 */
#include "CreatFlowerbedEdtor.h"

#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QLineF>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "EditorFrame3D.h"
#include "FlowerbedTabs.h"
#include "GVertex.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "KovaGlobals.h"
#include "Vertex.h"
#include "VynNet.h"
#include "gflowerbed.h"

namespace {
const char* const kCreateContext = "FlowerbedEdtorClass";
const char* const kCreateDefaultModel = "Models3D/交通绿化/tree4.obj";
} // namespace

CreatFlowerbedEdtor::CreatFlowerbedEdtor(QWidget* parent)
    : QMainWindow(parent), mModelPath(QString::fromUtf8(kCreateDefaultModel))
{
    QVBoxLayout* layout = EditorFrame3D::setUpMainWindow(this, QLatin1String(kCreateContext),
                                                         QStringLiteral("快速创建三维队列对象"), true, true);
    resize(657, 507);
    // Needs the layout and central widget that setUpMainWindow has just made, and has to exist
    // before the connections below reach into its buttons.
    mpTabs = std::make_unique<FlowerbedTabs>(layout, centralWidget(), FlowerbedTabs::Kind::Create,
                                             QLatin1String(kCreateContext));

    FlowerbedTabs& f = *mpTabs;
    connect(f.model.confirm, &QPushButton::clicked, this, &CreatFlowerbedEdtor::saveFlowerbedData);
    connect(f.solid.confirm, &QPushButton::clicked, this, &CreatFlowerbedEdtor::saveFlowerbedData2);
    connect(f.dashed.confirm, &QPushButton::clicked, this, &CreatFlowerbedEdtor::saveFlowerbedData3);
    for (FlowerbedTabs::Tab* tab : f.tabs())
        connect(tab->cancel, &QPushButton::clicked, this, &CreatFlowerbedEdtor::closeFlowerbedEditor);
    connect(f.browse, &QPushButton::clicked, this, &CreatFlowerbedEdtor::loadModelDataslot);
}

// Defined here, where FlowerbedTabs is a complete type; the header only declares it, and the
// unique_ptr cannot destroy an incomplete type.
CreatFlowerbedEdtor::~CreatFlowerbedEdtor() = default;

void CreatFlowerbedEdtor::initForm(const QPointF& start, const QPointF& end, bool* drawing,
                                   std::function<void()> dropPreview, bool* drawingLine)
{
    // The line is kept in scene pixels at full precision, because create() works from these
    // members. The two flag pointers are stored as given, so the flags have to outlive the editing
    // until release() has run.
    mStart = start;
    mEnd = end;
    mpDrawing = drawing;
    mDropPreview = std::move(dropPreview);
    mpDrawingLine = drawingLine;
    const double s = EditorFrame3D::sceneScale();
    // Pixels times metres per pixel: a line of 200 pixels at s = 0.5 is proposed as 100 m.
    const double length = QLineF(start, end).length() * s;
    FlowerbedTabs& f = *mpTabs;
    f.showPoints(start.x() * s, start.y() * s, end.x() * s, end.y() * s);
    // All tabs start from the same values, so the user can switch between them before confirming
    // without losing the drawn length or the defaults.
    for (FlowerbedTabs::Tab* tab : f.tabs()) {
        tab->startZ->setValue(0.1);
        tab->endZ->setValue(0.1);
        tab->spacing->setValue(15);
        tab->length->setValue(length);
        tab->width->setValue(0.15);
    }
    for (QDoubleSpinBox* box : {f.modelLength, f.modelHight, f.modelWidth})
        box->setValue(5);
    for (QDoubleSpinBox* box : {f.angleX, f.angleY, f.angleZ})
        box->setValue(0);
    f.modelPath->setText(mModelPath);
    f.showColour(Qt::white);
    for (QLineEdit* field : {f.solid.colour, f.dashed.colour})
        field->setText(QStringLiteral("Selected Color:#ffffff"));
    const QString id = QString::number(EditorFrame3D::proposeId(mpNet ? mpNet->flowerbedIds() : QList<int>(), 1));
    for (FlowerbedTabs::Tab* tab : f.tabs())
        tab->id->setText(id);
    show();
}

// Walks the segments while acc holds the length covered so far and target the distance of the next
// point. The remainder carries over corners: two segments of length 5 with step 4 give points at 4
// (t = 0.8 of the first) and 8 (t = 0.6 of the second).
QList<QVector3D> CreatFlowerbedEdtor::pointsAlongPolyline(const QList<QVector3D>& points, double step)
{
    QList<QVector3D> out;
    // Written as a negation so that NaN is turned away together with zero and negative steps.
    if (!(step > 0))
        return out; // no bounded walk
    double acc = 0;
    float target = float(step);
    for (int i = 1; i < points.size(); ++i) {
        const QVector3D a = points.at(i - 1), b = points.at(i);
        const float seg = (b - a).length();
        const double end = acc + seg;
        // One long segment may yield several points. A segment of zero length never enters the
        // loop, since acc is already below target after the previous round, so seg is not used as
        // a zero divisor.
        while (end >= target) {
            const float t = float((target - acc) / seg);
            const float u = 1.0f - t;
            // Y and z change places on output: the input is (x, y, height), the result (x, height,
            // y).
            out << QVector3D(u * a.x() + t * b.x(), u * a.z() + t * b.z(), u * a.y() + t * b.y());
            target = float(target + step);
        }
        acc = end;
    }
    return out;
}

void CreatFlowerbedEdtor::saveFlowerbedData()
{
    // The index is a position in FlowerbedTabs::tabs(), so the three save slots depend on the
    // order of that list matching the buttons connected in the constructor.
    create(0);
}

void CreatFlowerbedEdtor::saveFlowerbedData2()
{
    create(1);
}

void CreatFlowerbedEdtor::saveFlowerbedData3()
{
    create(2);
}

// The confirmed tab supplies the line type, plus a colour and a dash length where it has those
// fields. Units differ by member: start and end points are scene pixels, length and spacing
// metres, and the model's sizes world units.
void CreatFlowerbedEdtor::create(int tabIndex)
{
    FlowerbedTabs& f = *mpTabs;
    const FlowerbedTabs::Tab& tab = *f.tabs().at(tabIndex);
    const double s = EditorFrame3D::sceneScale();
    const double k = EditorFrame3D::worldFactor(mpNet);
    // The drawn points are taken as drawn, not back from their 6-digit texts.
    const float zs = float(FlowerbedTabs::shown(f.model.startZ) / s);
    const float ze = float(FlowerbedTabs::shown(f.model.endZ) / s);
    const double xs = mStart.x(), ys = mStart.y();
    const double length = FlowerbedTabs::shown(f.model.length);
    double dx = mEnd.x() - xs, dy = mEnd.y() - ys;
    double d = std::hypot(dx, dy);
    if (!(d > 0)) {
        dx = 1; // a line without direction is laid along x
        d = 1;
    }
    // Keeps the drawn direction and applies the length from the form. From (0, 0) towards (30, 40)
    // d is 50; with 50 m at s = 0.5 the line becomes 100 pixels long and ends at (60, 80).
    const QPointF end(xs + dx / d * length / s, ys + dy / d * length / s);

    auto* bed = new gflowerbed;
    bed->setStartPoint(QVector3D(float(xs), float(ys), zs));
    bed->setEndPoint(QVector3D(float(end.x()), float(end.y()), ze));
    bed->setWidth(FlowerbedTabs::shown(f.model.width));
    bed->setLength(length);
    bed->setObjectId(f.model.id->text().toInt());
    bed->modelLength = float(FlowerbedTabs::shown(f.modelLength) / s / k);
    bed->modelWidth = float(FlowerbedTabs::shown(f.modelWidth) / s / k);
    bed->modelHeight = float(FlowerbedTabs::shown(f.modelHight) / s / k);
    bed->modelSpacing = float(FlowerbedTabs::shown(f.model.spacing));
    bed->modelPath = f.modelPath->text();
    bed->lineType = f.kindOf(tab);
    if (tab.colour)
        FlowerbedTabs::applyColour(tab.colour->text(), bed);
    if (tab.dashLength)
        bed->dashLength = float(FlowerbedTabs::shown(tab.dashLength));
    bed->angleX = float(FlowerbedTabs::shown(f.angleX));
    bed->angleY = float(FlowerbedTabs::shown(f.angleY));
    bed->angleZ = float(FlowerbedTabs::shown(f.angleZ));
    mModelPath = bed->modelPath;

    QGraphicsScene* handles = gpView ? gpView->scene() : nullptr;
    const auto handleAt = [bed](const QPointF& p) { return new GVertex(p.x(), p.y(), true, bed); };
    // Start first, then end: the list of handles runs along the line, and the insertions below
    // rely on that order.
    for (const QPointF& p : {QPointF(xs, ys), end}) {
        GVertex* handle = handleAt(p);
        if (handles)
            handles->addItem(handle);
        bed->vertices << handle;
    }

    // The spacing is in metres and the points are in pixels, hence the division: 15 m at s = 0.5
    // is a step of 30 pixels. Because the heights are included, the step is measured along the
    // slope.
    const QList<QVector3D> samples = pointsAlongPolyline(
        {QVector3D(float(xs), float(ys), zs), QVector3D(float(end.x()), float(end.y()), ze)}, bed->modelSpacing / s);
    for (const QVector3D& sample : samples) {
        // Rebuilt for every sample, since each inserted handle splits a segment and shifts the
        // numbers of those after it. A hit on segment 0 goes to index 1, between that segment's
        // two ends.
        QList<QPointF> line;
        for (GVertex* handle : bed->vertices)
            line << handle->scenePos();
        QPointF nearest;
        int segment = -1;
        gGeometryTools.getNearestProofFromPointToPoints(QPointF(sample.x(), sample.z()), line, nearest, segment, 0);
        if (segment < 0)
            continue; // no segment near enough: the point is dropped
        bed->vertices.insert(segment + 1, handleAt(nearest));
    }
    // A sample on the end takes the end handle's place, by the item's own rule.
    const double span = double((bed->endPoint - bed->startPoint).length());
    // The samples are evenly spaced, so their count times the step is the position of the last
    // one. On a span of 100 pixels, a step of 50 gives 2 samples and 100, which is on the end; a
    // step of 30 gives 3 samples and 90, which is not.
    const double lastAt = samples.size() * double(bed->modelSpacing) / s;
    const bool lastOnEnd = !samples.isEmpty() && std::abs(lastAt - span) < 1e-6 * std::max(1.0, span);
    // The size test keeps a bare start and end pair intact: the end handle goes only when a
    // sampled handle is there to become the last one.
    if (gflowerbed::divisionTakesEnd(FlowerbedTabs::shown(f.model.length), bed->modelSpacing, lastOnEnd) &&
        bed->vertices.size() > 2) {
        GVertex* last = bed->vertices.takeLast();
        last->hide();
        // Taking the handle off its scene returns ownership to this code, which then deletes it.
        if (last->scene())
            last->scene()->removeItem(last);
        delete last;
    }

    // The two end handles joined the scene when they were made, the sampled ones did not; the
    // scene test avoids adding a handle twice.
    for (GVertex* handle : bed->vertices)
        if (handles && !handle->scene())
            handles->addItem(handle);
    bed->setHeightRange(zs, ze);
    bed->adjust();
    if (mpNet)
        mpNet->addItem(bed); // lists it and puts it on the network scene
    else if (gpScene)
        gpScene->addCustomerItem(bed);
    emit addtosceneRequested(bed);
    // Follows the signal, so the caller's preview is dropped after directly connected slots have
    // received the real object.
    release();
    close();
}

void CreatFlowerbedEdtor::release()
{
    // Both flags are required for any of this: with either one null the preview callback is not
    // run either. The flags are cleared first, so the callback already sees drawing as ended, and
    // it is emptied afterwards so that a second call cannot run it again.
    if (!mpDrawing || !mpDrawingLine)
        return;
    *mpDrawing = false;
    *mpDrawingLine = false;
    if (mDropPreview)
        mDropPreview();
    mDropPreview = nullptr;
}

void CreatFlowerbedEdtor::closeFlowerbedEditor()
{
    release();
    close();
}

void CreatFlowerbedEdtor::loadModelDataslot()
{
    // Works on the form field alone; mModelPath takes over the choice when create() succeeds in
    // making an object.
    EditorFrame3D::chooseFile(this, QStringLiteral("/"), EditorFrame3D::modelFilter(), mpTabs->modelPath);
}
