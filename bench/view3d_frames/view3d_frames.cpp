// The built-in 3D view's frame time: the 10 x 10 grid sample with N vehicles placed along its
// lanes, handed to the view through VynSimulator's queues (one batch per frame), drawn at
// 1280 x 720 without multisampling with the stand-in models. Prints, for each N, frames per
// second, the time of a frame (drawing and the read-back of its pixels; the shadow pass's share
// as the driver times it; also as CPU time of the GUI thread and of all threads, which the
// machine's load moves less) and of the hand-over,
// and the time a new view takes to its first frame (set-up and road meshes: the switch's work).
// Needs an X display with OpenGL 4.5: scripts/with-xvfb.sh build/bin/view3d_frames
// [--frames N] [--vehicles 500,2000,5000] [--walkers 0,500] [--road-image <path>]. LP_NUM_THREADS
// sets llvmpipe's threads. --walkers adds, for each count of vehicles, a load for each count of the
// pedestrian model's walkers (type codes 1 to 4 and one other, walking 4 km/h), handed over as the
// model's step signal hands them, standing 3 m beside the vehicles. --road-image lays the image (a path as the settings
// store it, for example "Models3d/材质纹理/道路贴图/红色路面.bmp") on every road class of links and connectors.
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "BenchGrid3D.h"
#include "KovaCommandLine.h"
#include "KovaPlatform.h"
#include "MyopenglWidget.h"
#include "PedestrianStatusInfo.h"
#include "VynNet.h"
#include "VynSimulator.h"
#include "VynTraffic3D.h"

int main(int argc, char** argv)
{
    KovaCommandLine commandLine(
        QStringLiteral("view3d_frames"),
        QStringLiteral("The 3D view's frame time on the grid with N vehicles (needs OpenGL 4.5)."));
    commandLine.addOptions({
        {{QStringLiteral("frames")}, QStringLiteral("N"), QStringLiteral("Frames per count.")},
        {{QStringLiteral("vehicles")}, QStringLiteral("list"), QStringLiteral("Vehicle counts, comma-separated.")},
        {{QStringLiteral("road-image")},
         QStringLiteral("path"),
         QStringLiteral("Road picture laid on every road class.")},
    });
    if (const int code = commandLine.parse(argc, argv); code >= 0)
        return code;
    KovaPlatform::chooseOffscreenPlatform();
    QApplication app(argc, argv);
    int frames = 100;
    QList<int> counts{500, 2000, 5000};
    QList<int> walkerCounts{0};
    QString roadImage;
    const QStringList args = app.arguments();
    for (int k = 1; k + 1 < args.size(); k += 2) {
        if (args.at(k) == QLatin1String("--frames"))
            frames = std::max(1, args.at(k + 1).toInt());
        else if (args.at(k) == QLatin1String("--road-image"))
            roadImage = args.at(k + 1);
        else if (args.at(k) == QLatin1String("--vehicles") || args.at(k) == QLatin1String("--walkers")) {
            QList<int>& list = args.at(k) == QLatin1String("--vehicles") ? counts : walkerCounts;
            list.clear();
            for (const QString& n : args.at(k + 1).split(QLatin1Char(',')))
                list << std::max(&list == &counts ? 1 : 0, n.toInt());
        }
    }
    if (!bench3d::hasOpenGL45())
        return 1;

    bench3d::Grid3D grid;
    if (!grid.ok())
        return 1;
    NetInterface* net = grid.net;
    VynTraffic3D parts;
    if (!roadImage.isEmpty())
        for (QList<KovaRiRoadparameter>* rows :
             {&parts.vynNet()->state().linkParameters, &parts.vynNet()->state().connectorParameters}) {
            // The parts were never told of a load: the ten classes' rows are made here.
            if (rows->isEmpty())
                for (int roadClass = 1; roadClass <= 10; ++roadClass)
                    rows->append(KovaRiRoadparameter::defaultRow(roadClass));
            for (KovaRiRoadparameter& row : *rows)
                row.texturePath = roadImage;
        }
    std::printf(
        "grid 10 x 10 (%d links), 1280 x 720, samples 0, %d frames per load; LP_NUM_THREADS=%s; road image %s\n",
        int(net->links().size()), frames,
        qgetenv("LP_NUM_THREADS").isEmpty() ? "(default)" : qgetenv("LP_NUM_THREADS").constData(),
        roadImage.isEmpty() ? "none" : qPrintable(roadImage));
    const double metresPerPixel = std::max(1e-6, net->sceneScale());
    for (int count : counts)
        for (int walkerCount : walkerCounts) {
            const QList<vehicletrajectory> vehicles = bench3d::placeVehicles(net, count);
            QList<PedestrianStatusInfo> walkers;
            for (const vehicletrajectory& t : bench3d::placeVehicles(net, walkerCount)) {
                PedestrianStatusInfo status;
                status.id = int(t.id);
                status.pos = QPointF(t.position.x() + 3 / metresPerPixel, t.position.z()) * metresPerPixel;
                status.typeId = t.id % 5 + 1;
                status.radius = 0.2;
                status.speed = QVector2D(1.1f, 0);
                walkers << status;
            }
            parts.vynSimulatior()->setCalc3d(true);
            MyopenglWidget view;
            view.setFormat(MyopenglWidget::viewFormat(0));
            view.setVynNet(parts.vynNet());
            view.setVynSimulator(parts.vynSimulatior());
            view.setRunningProbe([] { return true; });
            view.resize(1280, 720);
            QElapsedTimer timer;
            timer.start();
            view.grabFramebuffer();
            const double switchMs = timer.nsecsElapsed() / 1e6;
            view.grabFramebuffer(); // the models are loaded at their first use
            double handOverNs = 0, frameNs = 0, shadowMs = 0;
            int drawn = 0;
            const double threadStart = bench3d::cpuNs(CLOCK_THREAD_CPUTIME_ID),
                         processStart = bench3d::cpuNs(CLOCK_PROCESS_CPUTIME_ID);
            for (int f = 0; f < frames; ++f) {
                timer.restart();
                parts.vynSimulatior()->handOverFrames(vehicles, {}, {});
                if (!walkers.isEmpty())
                    parts.vynSimulatior()->handOverWalkers(walkers);
                handOverNs += timer.nsecsElapsed();
                timer.restart();
                view.grabFramebuffer();
                frameNs += timer.nsecsElapsed();
                shadowMs += view.shadowMap().lastPassMilliseconds();
                drawn = view.drawnVehicles();
            }
            const double threadMs = (bench3d::cpuNs(CLOCK_THREAD_CPUTIME_ID) - threadStart) / 1e6 / frames;
            const double processMs = (bench3d::cpuNs(CLOCK_PROCESS_CPUTIME_ID) - processStart) / 1e6 / frames;
            parts.vynSimulatior()->clearLampandveh();
            const double frameMs = frameNs / 1e6 / frames;
            std::printf(
                "vehicles %5d (drawn %5d, walkers drawn %4d, textured surfaces %d): %6.1f fps, frame %7.2f ms "
                "(shadow pass %6.2f ms, "
                "%d texels a side; CPU: GUI thread %6.2f ms, all threads %6.2f ms), hand-over %6.3f ms, new view to "
                "first frame %7.1f ms\n",
                int(vehicles.size()), drawn, view.drawnWalkers(), view.roadTextures().drawnTextured(), 1000.0 / frameMs,
                frameMs, shadowMs / frames, view.shadowMap().ready() ? view.shadowMap().size() : 0, threadMs, processMs,
                handOverNs / 1e6 / frames, switchMs);
            std::fflush(stdout);
        }
    return 0;
}
