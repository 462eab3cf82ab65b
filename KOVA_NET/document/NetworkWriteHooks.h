// What a network write asks of the layers above the network library: the run settings it writes
// (the kernel keeps them), the pedestrian model's rows (the model's manager holds them when it
// took them at the read), the name a saved temporary network gets, and the read of a file a Save
// As wrote. The bodies here are a headless write's: no run settings and no model rows to write
// (their stored rows stay as they are), no name asked, the saved file read plainly.
// Owned by the writer's caller, which outlives the write; GUI thread, in the order of the write.
#pragma once
#include <QList>
#include <QMap>

#include "KovaNetGlobal.h"
#include "PedestrianDecisionPointConfigInfo.h"
#include "PedestrianModelParam.h"
#include "PedestrianPathData.h"
#include "PedestrianPathMiddlePoint.h"
#include "PedestrianPathStartPointConfigInfo.h"

class QSqlDatabase;
class QString;
class PedestrianTravelDetector;

// The rows of the pedestrian model for a write, in the order they are written.
struct KOVA_NET_EXPORT PedestrianModelRows
{
    QList<PedestrianPathMiddlePoint> middlePoints;
    QList<PedestrianPathData> paths;
    QMap<long, PedestrianPathStartPointConfigInfo> startPointConfigs;
    QMap<long, PedestrianDecisionPointConfigInfo> decisionPointConfigs;
    // Owned by the model.
    QList<PedestrianTravelDetector*> travelDetectors;
    PedestrianModelParam param;
};

class KOVA_NET_EXPORT NetworkWriteHooks
{
public:
    virtual ~NetworkWriteHooks();

    // Whether the write stores the run settings, and the write (a write removes no run settings:
    // without it the stored row stays as it is).
    virtual bool writesRunSettings();
    virtual bool writeRunSettings(QSqlDatabase& db, long netId);

    // Whether a pedestrian model holds the network's paths and settings (else their stored rows
    // are kept), and those rows.
    virtual bool holdsPedestrianModelRows();
    virtual PedestrianModelRows pedestrianModelRows();

    // A temporary network was saved: it may get a file of its own.
    virtual void temporarySaved(QSqlDatabase& db);
    // A Save As wrote path: it is read as the open network through db.
    virtual void readSaved(QSqlDatabase& db, const QString& path);
};
