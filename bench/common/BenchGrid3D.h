// What the 3D view's benchmarks share: the 10 x 10 grid sample built in a fresh network file with
// the stand-in models beside the program, vehicles placed along its lanes, CPU clocks and the
// OpenGL check.
#pragma once
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtMath>

#include <cstdio>
#include <ctime>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "Frames3D.h"
#include "GraphicsScene.h"
#include "ILane.h"
#include "ILink.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaTestNetInterface.h"
#include "MyopenglWidget.h"
#include "Net.h"
#include "NetworkFile.h"
#include "SampleNets.h"

namespace bench3d {

// True when the display offers OpenGL 4.5; else says why on stderr.
inline bool hasOpenGL45()
{
    QString why;
    if (MyopenglWidget::supportsOpenGL45(&why))
        return true;
    std::fprintf(stderr, "no OpenGL 4.5 on this display (%s)\n", qPrintable(why));
    return false;
}

// CPU time used so far (ns) by the calling thread or by the whole process (all llvmpipe threads
// included): less dependent on the machine's load than the wall clock.
inline double cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// N vehicles spread over the lanes' centre lines, 8 m apart along each lane, lanes taken in turn.
inline QList<vehicletrajectory> placeVehicles(NetInterface* net, int count)
{
    static const char* const kinds[] = {"car", "car", "car", "suv", "bus", "lorry", "car", "coach"};
    QList<QList<QPointF>> lines;
    for (ILink* link : net->links())
        for (ILane* lane : link->lanes())
            lines << lane->centerBreakPoints();
    QList<vehicletrajectory> list;
    const double scale = std::max(1e-6, net->sceneScale());
    const double gap = 8.0 / scale; // pixels
    for (int round = 0; list.size() < count && round < 1000; ++round)
        for (const QList<QPointF>& line : lines) {
            if (list.size() >= count || line.size() < 2)
                continue;
            // The point at distance (round + 0.5) * gap along the line, when the line is that long.
            double want = (round + 0.5) * gap;
            for (int k = 0; k + 1 < line.size(); ++k) {
                const QPointF d = line.at(k + 1) - line.at(k);
                const double len = std::hypot(d.x(), d.y());
                if (want > len) {
                    want -= len;
                    continue;
                }
                const QPointF p = line.at(k) + d * (want / std::max(len, 1e-9));
                vehicletrajectory t;
                t.id = list.size() + 1;
                t.typeName = QString::fromLatin1(kinds[t.id % 8]);
                t.position = QVector3D(float(p.x()), 0, float(p.y()));
                t.angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
                list << t;
                break;
            }
        }
    return list;
}

// The grid in a network file of a temporary folder, which is also the base folder (with a link to
// the stand-in models). ok() is false, with the reason printed, when it could not be built.
class Grid3D
{
public:
    Grid3D()
    {
        const QString path = dir.filePath(QStringLiteral("grid.kova"));
        QString error;
        if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, &error) ||
            !NetworkFile::ofOpenNetwork().open(gDB, path, true)) {
            std::fprintf(stderr, "cannot open a network file: %s\n", qPrintable(error));
            return;
        }
        gNet.config()->scale = 1;
        scene = std::make_unique<GraphicsScene>(GraphicsScene::WithToolkitScene);
        gpScene = scene.get();
        netScope = std::make_unique<kovatest::NetInterfaceScope>();
        net = gpKovaInterface->netInterface();
        const samplenets::SampleNetwork built = samplenets::buildGrid(net, samplenets::kGridFlowPerEntry);
        if (!built.ok()) {
            std::fprintf(stderr, "grid not built: %s\n", qPrintable(built.error));
            return;
        }
        // The stand-in models beside this program, as the window finds them.
        FileHelper::setBaseDirPath(dir.path() + QLatin1Char('/'));
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/Models3d"),
                    dir.filePath(QStringLiteral("Models3d")));
        mOk = true;
    }
    ~Grid3D() { gpScene = nullptr; }
    bool ok() const { return mOk; }

    QTemporaryDir dir;
    std::unique_ptr<GraphicsScene> scene;
    std::unique_ptr<kovatest::NetInterfaceScope> netScope;
    NetInterface* net = nullptr;

private:
    bool mOk = false;
};

} // namespace bench3d
