// Model files read by the 3D view in a child process, along the pillar's path: while the import
// program takes longer than the view waits, the view draws its frames without the pier's model
// and draws it once the import arrived; an import that never ends is stopped, the pier stays
// out, and the roads are drawn all the while.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

#include "CreatViable.h"
#include "FileHelper.h"
#include "GLane.h"
#include "GLink.h"
#include "ILink.h"
#include "ModelImport.h"
#include "NetInterface.h"
#include "View3DFrames.h"

namespace view3d_model_import_test {

using namespace view3d_test;

const QVector3D kPierColour(0.45f, 0.55f, 0.80f);

// A shell script standing in for the import program.
QString importerScript(const QString& name, const QByteArray& body)
{
    const QString path = kovatest::tempRoot() + QLatin1Char('/') + name + QStringLiteral(".sh");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Runs the event loop until done answers true (at most a minute, for a machine under load).
bool waitUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    while (!done() && guard.isActive())
        loop.processEvents(QEventLoop::AllEvents, 50);
    return done();
}

class View3DModelImport : public View3DFixture
{
protected:
    void TearDown() override
    {
        View3DFixture::TearDown();
        ModelImport::resetForTest();
    }
};

TEST_F(View3DModelImport, AModelSlowerThanTheWaitIsDrawnOnceItArrivedAndAHangingOneNever)
{
    const QString real = ModelImport::program();
    ASSERT_FALSE(real.isEmpty());
    const struct
    {
        const char* name;
        QByteArray body;
        bool arrives;
    } cases[] = {
        {"slow", "sleep 3\nexec '" + QFile::encodeName(real) + "' \"$@\"", true},
        {"hangs", "exec sleep 600", false},
    };
    ILink* link = gpKovaInterface->netInterface()->createLink3D({{100, -400, 4}, {320, -400, 4}}, 2,
                                                                QStringLiteral("low viaduct"));
    ASSERT_TRUE(link);
    GLink* glink = GLink::iToGLink(link);
    ASSERT_TRUE(glink && !glink->mlGLane.isEmpty());
    CreatViable window;
    window.setVynNet(&net());
    window.initForm(QPointF(210, -401), glink->mlGLane.first());
    window.saveViableData();
    ASSERT_EQ(net().pillarItems().size(), 1);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mView.reset();
        ModelImport::resetForTest();
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
             QStringLiteral("/kovari/models3d"))
            .removeRecursively();
        ModelImport::setProgramForTest(importerScript(QString::fromLatin1(c.name), c.body));
        ModelImport::setTimeoutForTest(c.arrives ? 0 : 4000);

        const float f = net().getKovaPtr();
        view().camera().frame(QVector3D(180, 0, -420) / f, QVector3D(240, 4, -380) / f);
        view().camera().setDistance(view().camera().distance() * std::pow(0.9f, 4.0f));
        view().camera().orbit(0, -300);
        const QImage first = frame();
        EXPECT_GT(share(first, RoadSceneBuilder::roadColour(), QRect(), 0.1), 0.01) << "the road";
        EXPECT_LT(litShare(first, kPierColour), 0.0002) << "no pier before its model arrived";

        // The import ends (or is stopped): the view builds its scene again by itself.
        const QString pier = FileHelper::models3dDir() + RoadSceneBuilder::pierModel();
        QImage later;
        if (c.arrives) {
            EXPECT_TRUE(waitUntil([&] {
                later = frame();
                return litShare(later, kPierColour) > 0.002;
            })) << "the pier on screen once its model arrived";
        } else {
            ASSERT_TRUE(waitUntil([&] { return !ModelImport::refusal(pier, QString()).isEmpty(); }));
            later = frame();
            EXPECT_LT(litShare(later, kPierColour), 0.0002);
        }
        EXPECT_GT(share(later, RoadSceneBuilder::roadColour(), QRect(), 0.1), 0.01) << "the road";
    }
}

} // namespace view3d_model_import_test
