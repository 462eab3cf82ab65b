// The frame of the network interface: the scene, the view, the network attributes, the id
// allocator, the import bracketing, customer items, the scale and the empty network file; and
// the helpers the other groups of operations share.
#include "NetInterfaceBaseImpl.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QMessageBox>
#include <QSet>
#include <QSqlDriver>

#include <spdlog/spdlog.h>

#include <cmath>

#include "AppVersionManager.h"
#include "Configuration.h"
#include "Connector.h"
#include "CopyTools.h"
#include "DBTools.h"
#include "DbRowChecks.h"
#include "DbSchema.h"
#include "GConnector.h"
#include "GConnectorArea.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "GuiInterface.h"
#include "IdAllocator.h"
#include "IdTable.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "LaneConnector.h"
#include "Net.h"
#include "NetRunState.h"
#include "NetStore.h"
#include "NetUnits.h"
#include "NetworkStores.h"
#include "SimuInterface.h"

// There is nothing to release here: the class holds no state, and the global objects it works on
// outlive or precede it without its help.
NetInterfaceBaseImpl::~NetInterfaceBaseImpl() = default;

// --- Helpers ---

bool NetInterfaceBaseImpl::simulationRunning()
{
    // Each pointer is tested before it is followed, so without an application interface or a
    // simulation interface the answer is false and edits are let through.
    return gpKovaInterface && gpKovaInterface->simuInterface() && gpKovaInterface->simuInterface()->isRunning();
}

bool NetInterfaceBaseImpl::refusedDuringRun(const char* operation)
{
    if (!simulationRunning())
        return false;
    spdlog::warn("{} refused: a simulation is running", operation);
    return true;
}

double NetInterfaceBaseImpl::inputFactor(UnitOfMeasure unit)
{
    // With a scale of 0.5 metres a pixel, a Metric input of 10 is multiplied by 1 / 0.5 = 2 and
    // becomes 20 pixels. Any other unit passes as pixels already.
    return unit == Metric ? 1.0 / NetUnits::scale() : 1.0;
}

long NetInterfaceBaseImpl::nextId(const QString& table)
{
    // The call goes through the virtual getIDByItemName(), and a missing interface gives the same
    // -1 as a failed allocation, so callers need only one test.
    NetInterface* net = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    return net ? net->getIDByItemName(table) : -1;
}

void NetInterfaceBaseImpl::tellIdFailure(const QString& title, const QString& text)
{
    if (!gpView || !gpKovaInterface || !gpKovaInterface->guiInterface())
        return;
    gpKovaInterface->guiInterface()->execCustomMessageBox(title, text, QMessageBox::Yes, nullptr);
}

void NetInterfaceBaseImpl::repaintView()
{
    if (gpView && gpScene)
        gpScene->update(gpView->sceneRect());
}

// --- The scene, the view and the network ---

QString NetInterfaceBaseImpl::netFilePath()
{
    if (!gDB.isValid() || !gDB.isOpen())
        return QString();
    QString path = gDB.databaseName();
    // An SQLite database name is the file itself. Other drivers name a whole database, so the
    // network id is appended to it, as in "roads, NetId:3".
    if (gDB.driverName() != QLatin1String("QSQLITE"))
        path += QStringLiteral(", NetId:%0").arg(gNet.mId);
    return path;
}

IRoadNet* NetInterfaceBaseImpl::roadNet()
{
    // The address of the global network object, the same one netAttrs() returns: it is never null
    // and the caller must not delete it.
    return &gNet;
}

IRoadNet* NetInterfaceBaseImpl::netAttrs()
{
    return &gNet;
}

double NetInterfaceBaseImpl::roadNetArea()
{
    return gpScene ? gpScene->calcRoadNetArea() : 0.0;
}

QGraphicsScene* NetInterfaceBaseImpl::graphicsScene()
{
    return gpScene ? gpScene->scene() : nullptr;
}

QGraphicsView* NetInterfaceBaseImpl::graphicsView()
{
    return gpView;
}

double NetInterfaceBaseImpl::sceneScale()
{
    // Without a configuration one pixel counts as one metre.
    return gNet.config() ? gNet.config()->scale : 1.0;
}

void NetInterfaceBaseImpl::setSceneSize(double, double, UnitOfMeasure)
{
    // The window library resizes the scene with its view.
}

double NetInterfaceBaseImpl::sceneWidth(UnitOfMeasure unit)
{
    return gNet.config() ? gNet.config()->sceneWidth * withLM(unit) : 0.0;
}

double NetInterfaceBaseImpl::sceneHeigth(UnitOfMeasure unit)
{
    return gNet.config() ? gNet.config()->sceneHeight * withLM(unit) : 0.0;
}

QByteArray NetInterfaceBaseImpl::backgroundMap()
{
    return gNet.config() ? gNet.config()->backgroundMap : QByteArray();
}

void NetInterfaceBaseImpl::setPixelRatio(double newRatio)
{
    Configuration* config = gNet.config();
    // A ratio that is not a positive number would divide every coordinate by zero or flip it; one
    // past the scales the open reads would be saved and refuse the file's next open.
    if (!config || !std::isfinite(newRatio) || newRatio <= 0) {
        spdlog::warn("setPixelRatio refused: {} is not a positive scale", newRatio);
        return;
    }
    if (newRatio < DbRowChecks::kMinScale || newRatio > DbRowChecks::kMaxScale) {
        spdlog::warn("setPixelRatio refused: {} is outside the scales a network file holds ({} to {} metres a pixel)",
                     newRatio, DbRowChecks::kMinScale, DbRowChecks::kMaxScale);
        return;
    }
    // Kept before config->scale is overwritten, because the zoom factor needs both values.
    const double oldRatio = config->scale;
    // A difference of 0.00001 or less counts as no change: the scale and the geometry stay as they
    // are and only the scene rectangle is set again.
    if (std::fabs(newRatio - oldRatio) > 0.00001 && gpScene) {
        config->scale = newRatio;
        // New over old: going from 0.5 to 0.25 metres a pixel gives 0.5.
        const double factor = newRatio / oldRatio;
        CopyTools tools;
        QList<GConnector*> connectors;
        // The loop walks its own copy of the list, so a change to the scene's list during the zoom
        // cannot upset the iteration.
        for (GLink* link : QList<GLink*>(gpScene->mlGLink)) {
            for (const QList<GConnector*>* list : {&link->mlFromGConnector, &link->mlToGConnector}) {
                for (GConnector* connector : *list) {
                    // A connector can be met twice, once through each of the links it joins.
                    // Collecting it once keeps the factor from being applied to it twice.
                    if (!connectors.contains(connector))
                        connectors.append(connector);
                }
            }
            tools.zoomGLink(link, factor);
        }
        // Connectors wait until every link has been zoomed, so both ends already have their new
        // geometry.
        for (GConnector* connector : qAsConst(connectors)) {
            if (gpScene->mlGLink.contains(connector->fromGLink()) && gpScene->mlGLink.contains(connector->toGLink())) {
                tools.zoomGConnector(connector, factor);
            } else {
                // With an end outside the scene's links the connector is not zoomed. Its stored
                // lane points predate the new scale, so they are emptied before adjust() runs.
                for (LaneConnector* lc : connector->connectorRecord()->mlLaneConnector) {
                    lc->centerLinePointsJson = QJsonObject();
                    lc->leftBreakPointsJson = QJsonObject();
                    lc->rightBreakPointsJson = QJsonObject();
                }
                connector->adjust();
            }
        }
        for (GConnectorArea* area : qAsConst(gpScene->mlGConnectorArea)) {
            for (GConnector* member : area->gConnectors()) {
                if (connectors.contains(member)) {
                    area->zoomPolygon(factor);
                    // One affected member is enough. Without the break, an area with three such
                    // connectors would have its polygon zoomed three times.
                    break;
                }
            }
        }
    } else if (std::fabs(newRatio - oldRatio) > 0.00001) {
        // With no scene there is no geometry to zoom, so only the number changes.
        config->scale = newRatio;
    }
    if (gpScene)
        gpScene->setSceneRectByConfig();
}

void NetInterfaceBaseImpl::beginImportData()
{
    // The mark is set through the id table of the open database, not in this object, so it has to
    // be ended by a matching endImportData().
    IdTable(gDB).setImporting(true).recorded();
}

void NetInterfaceBaseImpl::endImportData()
{
    IdTable(gDB).setImporting(false).recorded();
}

// nextId() arrives here through the application's interface, so calling nextId() from this method
// would recurse without end.
long NetInterfaceBaseImpl::getIDByItemName(QString name)
{
    long id = -1;
    if (!IdAllocator::current().next(name, id))
        return -1;
    return id;
}

bool NetInterfaceBaseImpl::initSequence(QString schemaName)
{
    return IdTable(gDB).restartSequences(schemaName).recorded();
}

IRoadNet* NetInterfaceBaseImpl::setNetAttrs(QString name, QString sourceType, QPointF centerPoint,
                                            QString backgroundUrl, QJsonObject otherAttrsJson, UnitOfMeasure unit)
{
    // Metres become pixels before storing: at a scale of 0.5, (100, 50) turns into (200, 100).
    centerPoint *= inputFactor(unit);
    // The database is written first. If that is not recorded, null is returned and the network in
    // memory keeps its old name, source type and attributes.
    if (!NetworkStores(gDB, gNet.mId)
             .netStore()
             .updateNet(name, centerPoint, sourceType, backgroundUrl, otherAttrsJson, true)
             .recorded())
        return nullptr;
    gNet.mName = name;
    gNet.mSourceType = sourceType;
    gNet.mOtherAttrsJson = QString::fromUtf8(QJsonDocument(otherAttrsJson).toJson(QJsonDocument::Compact));
    return &gNet;
}

bool NetInterfaceBaseImpl::createEmptyNetFile(QString filePath, long dbver)
{
    if (filePath.isEmpty())
        return false;
    // Stays an invalid variant when there is no application interface or the setting is absent or
    // null, and the template is then selected without a language.
    QVariant language;
    if (gpKovaInterface) {
        const QJsonValue value = gpKovaInterface->config().value(QStringLiteral("__language"));
        if (!value.isUndefined() && !value.isNull())
            language = value.toVariant();
    }
    const int releaseMajor = AppVersionManager().currVersion().majorVersion.toInt();
    const QString resource = DbSchema::selectTemplate(language, int(dbver), releaseMajor);
    // The copy is made beside the target and replaces it only once complete, so a template that
    // cannot be read or a folder that cannot be written leaves an existing file as it was.
    QString error;
    // A relative path is resolved against the current working directory before the copy.
    if (!DbSchema::copyTemplate(resource, QFileInfo(filePath).absoluteFilePath(), &error)) {
        spdlog::warn("createEmptyNetFile failed for {}: {}", filePath.toStdString(), error.toStdString());
        return false;
    }
    return true;
}

double NetInterfaceBaseImpl::angleToItem(double angle)
{
    return angle;
}

void NetInterfaceBaseImpl::addCustomerItem(CustomerGraphicsObject* pItem)
{
    // A null item, or a call before the scene exists, is ignored silently.
    if (gpScene && pItem)
        gpScene->addCustomerItem(pItem);
}

void NetInterfaceBaseImpl::removeCustomerItem(CustomerGraphicsObject* pItem)
{
    if (gpScene && pItem)
        gpScene->removeCustomerItem(pItem, nullptr, true);
}
