// The 10 x 10 grid sample in a fresh network file, with the stand-in 3D models beside the
// benchmark linked below a temporary base folder, as the 3D view's benchmarks use it. Lives for
// the benchmark's main; GUI thread.
#pragma once
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Configuration.h"
#include "DBTools.h"
#include "DbSchema.h"
#include "FileHelper.h"
#include "GraphicsScene.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaNetGlobals.h"
#include "KovaTestNetInterface.h"
#include "MyopenglWidget.h"
#include "Net.h"
#include "SampleNets.h"

class BenchGrid3D
{
public:
    BenchGrid3D() : mScene(GraphicsScene::WithToolkitScene) {}
    ~BenchGrid3D()
    {
        mScope.reset();
        gpScene = nullptr;
    }

    // False with the reason when the display offers no OpenGL 4.5 or the file or the grid cannot
    // be made.
    bool open(QString* error)
    {
        QString why;
        if (!MyopenglWidget::supportsOpenGL45(&why)) {
            if (error)
                *error = QStringLiteral("no OpenGL 4.5 on this display (%1)").arg(why);
            return false;
        }
        const QString path = mDir.filePath(QStringLiteral("grid.kova"));
        if (!DbSchema::copyTemplate(DbSchema::templatePath(DbSchema::Current), path, error) ||
            !DBTools::openDatabase(gDB, path, true)) {
            if (error && error->isEmpty())
                *error = QStringLiteral("cannot open a network file");
            return false;
        }
        gNet.config()->scale = 1;
        gpScene = &mScene;
        mScope = std::make_unique<kovatest::NetInterfaceScope>();
        const samplenets::SampleNetwork built = samplenets::buildGrid(net(), samplenets::kGridFlowPerEntry);
        if (!built.ok()) {
            if (error)
                *error = QStringLiteral("grid not built: %1").arg(built.error);
            return false;
        }
        // The stand-in models beside this program, as the window finds them.
        FileHelper::setBaseDirPath(mDir.path() + QLatin1Char('/'));
        QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/Models3d"),
                    mDir.filePath(QStringLiteral("Models3d")));
        return true;
    }
    NetInterface* net() const { return gpKovaInterface->netInterface(); }

private:
    QTemporaryDir mDir;
    GraphicsScene mScene;
    std::unique_ptr<kovatest::NetInterfaceScope> mScope;
};
