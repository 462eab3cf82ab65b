// The built-in 3D view's outputs on the 10 x 10 grid sample with a row of models along every lane
// (a stand-in cone every 10 m of each lane's centre line, stored as array objects and read back
// as after a load). Export: the F10 export of the whole scene, timed over a few runs, with the
// size of "combined_model.obj" and its material file and the number of placements written.
// Needs an X display with OpenGL 4.5 (the view measures the models it places):
// scripts/with-xvfb.sh build/bin/view3d_outputs [--runs N].
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "BenchGrid3D.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaCommandLine.h"
#include "KovaGlobals.h"
#include "KovaPlatform.h"
#include "MyopenglWidget.h"
#include "ObjSceneExporter.h"
#include "VynNet.h"
#include "VynTraffic3D.h"

namespace {

// Points every `step` pixels along a polyline, its first point included.
QList<QVector3D> along(const QList<QPointF>& line, double step)
{
    QList<QVector3D> out;
    double carry = 0;
    for (int k = 0; k + 1 < line.size(); ++k) {
        const QPointF d = line.at(k + 1) - line.at(k);
        const double len = std::hypot(d.x(), d.y());
        for (double at = carry; at < len; at += step) {
            const QPointF p = line.at(k) + d * (at / std::max(len, 1e-9));
            out << QVector3D(float(p.x()), float(p.y()), 0);
        }
        carry = std::fmod(carry - len, step);
        if (carry < 0)
            carry += step;
    }
    return out;
}

// A row of cones along every lane; the number of cones.
int addLaneRows(NetInterface* net, VynNet& vyn, double metresPerPixel)
{
    QList<FlowerbedRow> rows;
    int cones = 0;
    for (ILink* link : net->links())
        for (ILane* lane : link->lanes()) {
            FlowerbedRow row;
            row.id = rows.size() + 1;
            row.lineType = 1;
            row.modelPath = QStringLiteral("Models3D/交通设施/三角锥.obj");
            row.modelLength = row.modelWidth = row.modelHeight = 0.5f;
            row.width = 1;
            row.vertices = along(lane->centerBreakPoints(), 10.0 / metresPerPixel);
            cones += row.vertices.size();
            rows << row;
        }
    vyn.state().flowerbeds = rows;
    return cones;
}

} // namespace

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(QStringLiteral("view3d_outputs"),
                                QStringLiteral("The 3D view's outputs timed (needs OpenGL 4.5)."));
    commandLine.addOptions({
        {{QStringLiteral("runs")}, QStringLiteral("N"), QStringLiteral("Runs.")},
    });
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform();
    QApplication app(argc, argv);
    int runs = 3;
    const QStringList args = app.arguments();
    for (int k = 1; k + 1 < args.size(); k += 2)
        if (args.at(k) == QLatin1String("--runs"))
            runs = std::max(1, args.at(k + 1).toInt());
    if (!bench3d::hasOpenGL45())
        return 1;
    bench3d::Grid3D grid;
    if (!grid.ok())
        return 1;
    NetInterface* net = grid.net;

    VynTraffic3D parts;
    VynNet& vyn = *parts.vynNet();
    vyn.afterLoadNet(); // the 3D tables made
    const int cones = addLaneRows(net, vyn, std::max(1e-6, net->sceneScale()));
    vyn.deleteCustomerData();
    vyn.afterLoadNet(); // the rows read back as items
    MyopenglWidget view;
    view.setFormat(MyopenglWidget::viewFormat(0));
    view.setVynNet(&vyn);
    view.resize(640, 360);
    view.grabFramebuffer(); // set-up: the scene built, the models loaded
    std::printf("grid 10 x 10 (%d links), %d array objects with %d models\n", int(net->links().size()),
                int(vyn.flowerbedItems().size()), cones);

    // --- Export (F10) ---
    const QString folder = ObjSceneExporter::exportFolder();
    QElapsedTimer timer;
    double best = 1e300, total = 0;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        view.exportModelsToObj();
        const double ms = timer.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        total += ms;
    }
    const qint64 objBytes = QFileInfo(folder + ObjSceneExporter::fileName()).size();
    const qint64 mtlBytes = QFileInfo(folder + QStringLiteral("combined_model.mtl")).size();
    std::printf("export: %d runs, best %.0f ms, mean %.0f ms; combined_model.obj %.1f MB, material file %.1f kB\n",
                runs, best, total / runs, objBytes / 1e6, mtlBytes / 1e3);
    std::fflush(stdout);

    // --- Frame streaming ---
    // The streaming figures (frames per second with and without capture, the senders' queues)
    // belong here, on the same view and grid.

    return objBytes > 0 ? 0 : 1;
}
