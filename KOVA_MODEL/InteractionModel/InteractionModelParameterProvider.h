// The interaction parameters of the open network: per crossing point of two lane connectors its
// priority and solution name, the solutions (per ordered pair of vehicle type codes the headway
// and braking-distance distributions and a patience factor), per link the effective distance in
// metres, and the crossing points found by the last verification. One provider per interaction
// model, shared by QSharedPointer between the model's parts and the conflict-rule editors.
// Threads: loading, saving, the setters and verification run in the GUI thread; the per-step
// queries run in one thread at a time (the simulation manager thread while the workers wait).
// The provider has no lock of its own.
#pragma once
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QRandomGenerator>
#include <QSharedPointer>
#include <QString>

#include "CrossPointId.h"
#include "KovaModelGlobal.h"
#include "OnlineRecords.h"

class InteractionSqlOperate;

// Parameters of one ordered pair of vehicle type codes inside an interaction solution. A
// distribution maps a value to an integer weight.
struct KOVA_MODEL_EXPORT InteractionDetailParam
{
    QHash<double, int> safeTimeInterval{{0.0, 1}}; // seconds
    QHash<double, int> safeBrakingDist{{2.0, 1}};  // metres
    double patienceFactor = 1.0;
};

class KOVA_MODEL_EXPORT InteractionModelParameterProvider
{
public:
    enum PriorityType { FirstHasPriority = 0, FirstYields = 1, IgnoreConflict = 2, EqualRightOfWay = 3 };
    // Turn class of a lane connector, by the clockwise angle between the arrival direction and
    // the connector's chord in scene coordinates (y down).
    enum SteeringType { Straight = 0, TurnRight = 1, TurnLeft = 2, TurnAround = 3 };

    struct InteractionParam
    {
        bool dontCare = false;
        int priorityType = EqualRightOfWay; // a PriorityType
        QString interactionSolutionName;
    };

    using VehicleTypePair = QPair<long, long>;
    using Solution = QMap<VehicleTypePair, InteractionDetailParam>;
    using Solutions = QHash<QString, Solution>;

    InteractionModelParameterProvider();
    // Copies every member; the copy shares the storage object and continues the random sequence
    // from the same state.
    InteractionModelParameterProvider(const InteractionModelParameterProvider& other) = default;
    InteractionModelParameterProvider& operator=(const InteractionModelParameterProvider&) = delete;

    // Replaces the three stored tables by the network's document. A document that cannot be read
    // leaves the defaults (the default solution only), logs the member that failed and marks the
    // load failed: the stored document is then never written over until a setter stores rules
    // the user chose.
    void loadParameters();
    // Stores the three tables; false (nothing written) after a failed load, on a closed database
    // or one holding several networks, or when the statements fail.
    bool saveParameters();
    bool loadFailed() const { return mLoadFailed; }
    // Whether the tables differ from the document the last load or store left.
    bool hasChangesSinceLoad() const;
    // Why the last store did not happen (empty after a successful one).
    QString lastStoreError() const { return mLastStoreError; }

    // Whole-table access for the conflict-rule editors. Each setter replaces its table and stores
    // the whole document at once; it answers whether the document was stored.
    QHash<CrossPointId, InteractionParam> getInteractinRelationshipParam() const { return mhRelationshipParam; }
    bool setInteractinRelationshipParam(const QHash<CrossPointId, InteractionParam>& params);
    Solutions getInteractionSolutions() const { return mhSolutions; }
    bool setInteractionSolutions(const Solutions& solutions);
    QHash<long, double> getEffectiveDistance() const { return mhEffectiveDistance; }
    bool setEffectiveDistance(QHash<long, double> distances);
    // Effective distance of one link in metres; 0 when none is stored.
    double getEffectiveDistance(long linkId) const { return mhEffectiveDistance.value(linkId, 0.0); }
    QString defaultSolutionName() const { return mDefaultSolutionName; }
    // Crossing-point records of the last verification.
    const QHash<CrossPointId, Online::CrossPoint>& crossPoints() const { return mhCrossPoints; }

    static CrossPointId getCrossPointId(const Online::CrossPoint& record);
    // Initial priority of a crossing point found by the last verification; EqualRightOfWay for
    // any other key.
    PriorityType calInitialPriorityType(const CrossPointId& key) const;
    // Brings the tables in line with the current network and vehicle types and adds every new
    // crossing point with its initial priority. Stores nothing.
    void verifyParamValidity();
    void reSeedRandomGenerator() { mRandomGenerator = QRandomGenerator(1); }

    // Per-step queries; vehicle type codes in the order given.
    PriorityType getInteractionPriorityType(const Online::CrossPoint& record) const;
    bool shouldConsiderPriority(const Online::CrossPoint& record) const;
    double getSafeBrakingDist(const Online::CrossPoint& record, long typeA, long typeB);  // metres
    double getSafeTimeInterval(const Online::CrossPoint& record, long typeA, long typeB); // seconds
    double getPatienceFactor(const Online::CrossPoint& record, long typeA, long typeB) const;

    // The same queries by a key taken once (the per-step gathering keeps each crossing point's
    // key for the run): the rule of a crossing point (null when it has none) and the details of
    // a pair of vehicle types in its solution (null when there are none).
    const InteractionParam* relationshipOf(const CrossPointId& key) const;
    const InteractionDetailParam* detailOf(const CrossPointId& key, long typeA, long typeB) const;
    // The solution a rule names (null when there is none), and the details of a pair of vehicle
    // types in it: what detailOf answers, for a caller that keeps the rule and its solution.
    const Solution* solutionOf(const InteractionParam& rule) const;
    static const InteractionDetailParam* detailIn(const Solution* solution, long typeA, long typeB);
    // Grows whenever the rules or the solutions may have changed: pointers taken from
    // relationshipOf and solutionOf stay valid while it stays the same.
    quint64 rulesRevision() const { return mRulesRevision; }

    static QString getNameByPriorityType(PriorityType type);
    static PriorityType getTypeByPriorityName(const QString& name);

    // Document form of the tables (exposed for the store's tests and the editors' working copies).
    void writeJson(QJsonObject& document) const;
    // Adds the document's entries to the tables; false at the first malformed member, named in
    // *failedMember, leaving what was read before it.
    bool readJson(const QJsonObject& document, QString* failedMember = nullptr);

    // Geometry of the initial priorities (scene coordinates, y down).
    static double calculateClockwiseAngle(QPointF p1, QPointF p2, QPointF p3, QPointF p4); // degrees, [0, 360)
    static bool onLeftSide(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
    static SteeringType getSteeringTypeByAngle(double degrees);
    static int getPointBySteeringType(SteeringType type);
    static int getPointByLinkType(const QString& linkType);
    // One draw from a distribution: exactly one output of the generator per call; 1.5 for an
    // empty table.
    double generateRandomKey(const QHash<double, int>& table);

private:
    // Diagnostics: the three persisted tables (crossing rules, solutions, effective distances)
    // written to the debug log.
    void printParam() const;
    // The network interface's netFilePath (empty without a network interface).
    static QString getRoadNetId();
    QList<Online::CrossPoint> getAllCrossPoint() const;
    static PriorityType calInitialPriorityType(const Online::CrossPoint& record);
    void genInitParam();
    const InteractionDetailParam* detailOf(const Online::CrossPoint& record, long typeA, long typeB) const;
    bool store();

    QHash<CrossPointId, InteractionParam> mhRelationshipParam;
    Solutions mhSolutions;
    QHash<long, double> mhEffectiveDistance; // link id -> metres
    QRandomGenerator mRandomGenerator{1};
    const QString mDefaultSolutionName;
    QSharedPointer<InteractionSqlOperate> mpSqlOperate;
    QHash<CrossPointId, Online::CrossPoint> mhCrossPoints;
    bool mLoadFailed = false;
    QJsonObject mStoredDocument; // the tables as the last load or store left them
    QString mLastStoreError;
    quint64 mRulesRevision = 1;
};
