// How the network is drawn: the view position and scale stored with the network, and the
// display records of links, connectors, vehicles and the facilities (labels, lines, switches,
// the rules and ramps of custom colours and widths), the switches of what is shown during a
// run, and the live per-link and per-connector statistics that the colouring reads.
// The open network's value is the network document's (NetworkSettings, in the network
// library), read by every item, the view, the kernel and the models; all fields except
// the four live tables (each under its own lock) and the atomic interaction switch are
// changed on the GUI thread only.
// Colours are texts the colour parser accepts, written as "#" and six hex digits.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QString>

#include <atomic>
#include <shared_mutex>

#include "KovaDbGlobal.h"
#include "RelaxedAtomic.h"

// A label drawn on an element: its switch, font size (points) and colour.
struct DisplayLabel
{
    bool shown = false;
    int fontSize = 0;
    QString color;
};

// Custom colours and widths of links or of connectors: the switches, the rule each follows
// (the rule words of the editor's lists) and the table of every rule. A ramp maps a value to
// the entry of the largest breakpoint not above it, or blends between breakpoints when it
// is interpolated.
struct RoadColouring
{
    bool colorShown = false;
    bool widthShown = false;
    QString colorRule;
    QString widthRule;
    QMap<QString, QString> typeColors;      // road type word to colour
    QMap<QString, double> typeWidths;       // road type word to width (metres)
    QMap<double, QString> limitSpeedColors; // km/h to colour
    bool limitSpeedColorsInterpolated = false;
    QMap<double, double> limitSpeedWidths; // km/h to width (metres)
    bool limitSpeedWidthsInterpolated = false;
    QMap<double, QString> averageSpeedColors; // km/h to colour
    bool averageSpeedColorsInterpolated = false;
    QMap<double, QString> queueLengthColors; // metres to colour
    bool queueLengthColorsInterpolated = false;
};

// What is drawn of links and their lanes.
struct LinkDisplay
{
    bool hidden = false;
    DisplayLabel id;
    DisplayLabel name;
    bool laneMidLines = false;
    bool stopLines = false;
    bool sideLines = false;
    bool midLines = false; // the link's centre line
    bool virtualLanes = false;
    bool laneArrows = false;
    RoadColouring custom;
};

// What is drawn of connectors and their lane connectors.
struct ConnectorDisplay
{
    bool hidden = false;
    DisplayLabel id;
    DisplayLabel name;
    bool midLines = false; // the lane connectors' centre lines
    RoadColouring custom;
};

// What is drawn of vehicles (the routing colours of a run are the configuration's, not stored).
struct VehicleDisplay
{
    bool hidden = false;
    DisplayLabel id;
    bool colorShown = false;
    QString colorRule;
    QMap<QString, QString> typeColors; // vehicle type name to colour
    QMap<double, QString> speedColors; // km/h to colour
    bool speedColorsInterpolated = false;
};

// The switches of the other elements, most of them read while a run is shown.
struct FacilityDisplay
{
    double vertexRadius = 0; // metres; 0 keeps the vertex handle's own
    bool signalLampIds = false;
    bool signalLamps = false;
    bool reducedSpeedAreas = false;
    bool dataCollectors = false;
    bool queueCounters = false;
    bool travelDetectors = false;
    bool busStations = false;
    bool busLanes = false;
    bool tollLanes = false;
    bool tollLaneLabels = false; // MTC / ETC
    bool tollPoints = false;
    bool roadWorkZoneSigns = false;
};

// A live statistic (id to value) that the statistics model replaces whole during a run and
// the items read while painting. Any thread.
class KOVA_DB_EXPORT LiveValues
{
public:
    void replace(const QHash<int, double>& values);
    QHash<int, double> snapshot() const;
    // The value of an id, 0 without an entry.
    double value(int id) const;

private:
    QHash<int, double> mValues;
    mutable std::shared_mutex mLock;
};

class KOVA_DB_EXPORT NetDisplayConfig : public QObject
{
    Q_OBJECT
public:
    explicit NetDisplayConfig(QObject* parent = nullptr);
    ~NetDisplayConfig() override;

    // Defaults everywhere (view, links, connectors, vehicles, element switches).
    void init();
    void initLink();
    // Sets the default road-type entries and ramp breakpoints, keeping other entries;
    // the average-speed ramp becomes a copy of the limit-speed colour ramp.
    void initLinkDiyColorAndWidth();
    void initConnector();
    void initVehicle();
    // Only the thirteen element switches.
    void initNetElement();
    // Takes the view position, centre, scale and every persisted field of the other
    // instance; run state, routing colours and live statistics stay.
    void copy(const NetDisplayConfig& other);

    // Entry of a ramp at a value: clamped to the end breakpoints, a step function
    // without interpolation, linear (per colour channel) with it. Empty ramp: "" / 0.
    static QString interpHtmlColor(const QMap<double, QString>& ramp, double value, bool interpolate);
    static double interpNumber(const QMap<double, double>& ramp, double value, bool interpolate);

    // Which live statistics the link and connector colourings show, as the GUI thread last set
    // them through init, copy or parseJsonObj (or publishLiveColouring after a direct change).
    // The general-statistics model reads this during a run, never the fields themselves, which
    // the GUI thread may be writing. Any thread.
    struct LiveColouring
    {
        bool linkAverageSpeed = false;
        bool linkQueueLength = false;
        bool connectorAverageSpeed = false;
        bool connectorQueueLength = false;
        bool any() const
        {
            return linkAverageSpeed || linkQueueLength || connectorAverageSpeed || connectorQueueLength;
        }
    };
    LiveColouring liveColouring() const;
    // Publishes the colouring fields for liveColouring (GUI thread).
    void publishLiveColouring();

    // Colour of a link or connector by its live value (0 without an entry), as "#" and
    // six lower-case hex digits. Any thread.
    QString getLinkDiyColorByAvgSpeed(int linkId) const;
    QString getLinkDiyColorByQueueLength(int linkId) const;
    QString getConDiyColorByAvgSpeed(int connId) const;
    QString getConDiyColorByQueueLength(int connId) const;

    // Gives each routing id a distinct colour, the same sequence in every run.
    void generateVehicleDiyColorByRoutingIds(const QList<int>& routingIds);
    QString getVehicleDiyColorByRoutingId(int routingId) const;

    // The persisted part as one JSON object, and applying such an object.
    QJsonObject exportJsonObj() const;
    void parseJsonObj(const QJsonObject& obj);

    // View and run state (not in the JSON object)
    // Set by the run class in the application's thread, read every batch by the manager's lamp step.
    RelaxedAtomic<bool> simuRunning = false;
    QPointF backgroundMapPos; // scene px
    QPointF centerPos;        // scene px
    double scale = 0;
    bool detailVisible = true;

    // The persisted settings
    LinkDisplay link;
    ConnectorDisplay connector;
    VehicleDisplay vehicle;
    FacilityDisplay facilities;
    // Vehicles in conflict areas coloured by their acceleration state; read by the run's threads.
    std::atomic<bool> vehicleInteractionShown{false};

    // Routing id to colour, made for a run (not persisted or copied).
    QMap<int, QString> routingColors;

    // Live statistics (id to value); not persisted or copied.
    LiveValues linkAvgSpeed;
    LiveValues conAvgSpeed;
    LiveValues linkQueueLength;
    LiveValues conQueueLength;

private:
    std::atomic<quint8> mLiveColouring{0}; // LiveColouring as bits, link speed first
};
