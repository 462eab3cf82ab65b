// Stand-in for the optional cluster library in the start-up tests, built in two variants: one
// whose "classFactory" answers a cluster object and one whose factory answers null. The object
// records, when its first operation is called, what the application looked like then.
#include <QJsonObject>
#include <QMainWindow>
#include <QStringList>

#include "GuiInterface.h"
#include "IKovaCluster.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaTestCluster.h"

namespace {
QStringList gClusterEvents;

class TestCluster : public kovatest::NullCluster
{
public:
    bool init(const QJsonObject&) override
    {
        QMainWindow* window = gpKovaInterface && gpKovaInterface->guiInterface()
                                  ? gpKovaInterface->guiInterface()->mainWindow()
                                  : nullptr;
        gClusterEvents << QStringLiteral("init models=%1 window=%2 visible=%3")
                              .arg(gpPubModel ? 1 : 0)
                              .arg(window ? 1 : 0)
                              .arg(window && window->isVisible() ? 1 : 0);
        return true;
    }
};
} // namespace

extern "C" Q_DECL_EXPORT IKovaCluster* classFactory()
{
#if defined(TEST_CLUSTER_NULL_FACTORY)
    gClusterEvents << QStringLiteral("classFactory null");
    return nullptr;
#else
    gClusterEvents << QStringLiteral("classFactory");
    static TestCluster cluster;
    return &cluster;
#endif
}

// What happened in this library so far; the test reads it by name.
extern "C" Q_DECL_EXPORT QStringList* testClusterEvents()
{
    return &gClusterEvents;
}
