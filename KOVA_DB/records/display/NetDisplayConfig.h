// How the network is drawn: the view position and scale stored with the network, the
// labels and lines shown for links, lanes, connectors and vehicles, the rules and
// ramps of custom colours and widths, the switches of what is shown during a run, and
// the live per-link and per-connector statistics that the colouring reads.
// The open network's value is the network document's (NetworkSettings, in the network
// library), read by every item, the view, the kernel and the models; all fields except
// the four live hashes (each under its own lock) and the atomic interaction switch are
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

class QSqlDatabase;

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

    // Replace a whole live hash under its write lock (general-statistics model).
    void setLinkAvgSpeed(const QHash<int, double>& values);
    void setLinkQueueLength(const QHash<int, double>& values);
    void setConAvgSpeed(const QHash<int, double>& values);
    void setConQueueLength(const QHash<int, double>& values);
    // Colour of a link or connector by its live value (0 without an entry), as "#" and
    // six lower-case hex digits. Any thread.
    QString getLinkDiyColorByAvgSpeed(int linkId);
    QString getLinkDiyColorByQueueLength(int linkId);
    QString getConDiyColorByAvgSpeed(int connId);
    QString getConDiyColorByQueueLength(int connId);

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

    // Links and lanes
    bool mbLink_HideOrNot = false;
    bool mbLink_Id_DispOrNot = false;
    int mLink_Id_FontSize = 0;
    QString mLink_Id_Color;
    bool mbLink_Name_DispOrNot = false;
    int mLink_Name_FontSize = 0;
    QString mLink_Name_Color;
    bool mbLane_MidLine_DispOrNot = false;
    bool mbLink_StopLine_DispOrNot = false;
    bool mbLink_SideLine_DispOrNot = false;
    bool mbLink_MidLine_DispOrNot = false;
    bool mbLane_Virtual_DispOrNot = false;
    bool mbLane_Arrow_DispOrNot = false;
    bool mbLink_DiyColor_DispOrNot = false;
    bool mbLink_DiyWidth_DispOrNot = false;
    QString mLink_DiyColor_CurrRule;
    QString mLink_DiyWidth_CurrRule;
    QMap<QString, QString> mLink_DiyColor_LinkType;  // road type word to colour
    QMap<QString, double> mLink_DiyWidth_LinkType;   // road type word to width
    QMap<double, QString> mLink_DiyColor_LimitSpeed; // km/h to colour
    bool mbLink_DiyColor_LimitSpeed_Interpolation_DispOrNot = false;
    QMap<double, double> mLink_DiyWidth_LimitSpeed;
    bool mbLink_DiyWidth_LimitSpeed_Interpolation_DispOrNot = false;
    QMap<double, QString> mLink_DiyColor_AvgSpeed;
    bool mbLink_DiyColor_AvgSpeed_Interpolation_DispOrNot = false;
    QMap<double, QString> mLink_DiyColor_QueueLength;
    bool mbLink_DiyColor_QueueLength_Interpolation_DispOrNot = false;

    // Connectors and their lane connectors
    bool mbConn_HideOrNot = false;
    bool mbConn_Id_DispOrNot = false;
    int mConn_Id_FontSize = 0;
    QString mConn_Id_Color;
    bool mbConn_Name_DispOrNot = false;
    int mConn_Name_FontSize = 0;
    QString mConn_Name_Color;
    bool mbConn_MidLine_DispOrNot = false;
    bool mbConn_DiyColor_DispOrNot = false;
    bool mbConn_DiyWidth_DispOrNot = false;
    QString mConn_DiyColor_CurrRule;
    QString mConn_DiyWidth_CurrRule;
    QMap<QString, QString> mConn_DiyColor_ConnType;
    QMap<QString, double> mConn_DiyWidth_ConnType;
    QMap<double, QString> mConn_DiyColor_LimitSpeed;
    bool mbConn_DiyColor_LimitSpeed_Interpolation_DispOrNot = false;
    QMap<double, double> mConn_DiyWidth_LimitSpeed;
    bool mbConn_DiyWidth_LimitSpeed_Interpolation_DispOrNot = false;
    QMap<double, QString> mConn_DiyColor_AvgSpeed;
    bool mbConn_DiyColor_AvgSpeed_Interpolation_DispOrNot = false;
    QMap<double, QString> mConn_DiyColor_QueueLength;
    bool mbConn_DiyColor_QueueLength_Interpolation_DispOrNot = false;

    // Vehicles
    bool mbVehicle_HideOrNot = false;
    bool mbVehicle_Id_DispOrNot = false;
    int mVehicle_Id_FontSize = 0;
    QString mVehicle_Id_Color;
    bool mbVehicle_DiyColor_DispOrNot = false;
    QString mVehicle_DiyColor_CurrRule;
    QMap<QString, QString> mVehicle_DiyColor_VehicleType; // vehicle type name to colour
    QMap<double, QString> mVehicle_DiyColor_Speed;        // km/h to colour
    bool mbVehicle_DiyColor_Speed_Interpolation_DispOrNot = false;
    QMap<int, QString> mVehicle_DiyColor_RoutingId; // not persisted

    // Other elements
    double mVertex_Radius = 0;
    bool mbSL_Id_DispOrNot = false;
    bool mbSL_Simu_DispOrNot = false;
    bool mbRS_Simu_DispOrNot = false;
    bool mbDC_Simu_DispOrNot = false;
    bool mbQC_Simu_DispOrNot = false;
    bool mbTC_Simu_DispOrNot = false;
    bool mbBusS_Simu_DispOrNot = false;
    bool mbBusLane_Simu_DispOrNot = false;
    std::atomic<bool> mbVehicle_Simu_Interaction_DispOrNot{false};

private:
    std::atomic<quint8> mLiveColouring{0}; // LiveColouring as bits, link speed first

public:
    bool mbTollLane_Simu_DispOrNot = false;
    bool mbTollLaneLab_Simu_DispOrNot = false;
    bool mbTollPoint_Simu_DispOrNot = false;
    bool mbRoadWorkZoneLogo_DispOrNot = false;

    // Live statistics (id to value), each under its own lock; not persisted or copied.
    QHash<int, double> linkAvgSpeed;
    std::shared_mutex linkAvgSpeedLock;
    QHash<int, double> conAvgSpeed;
    std::shared_mutex conAvgSpeedLock;
    QHash<int, double> linkQueueLength;
    std::shared_mutex linkQueueLengthLock;
    QHash<int, double> conQueueLength;
    std::shared_mutex conQueueLengthLock;

private:
    static QString colorFromLiveHash(const QHash<int, double>& values, std::shared_mutex& lock, int id,
                                     const QMap<double, QString>& ramp, bool interpolate);
};
