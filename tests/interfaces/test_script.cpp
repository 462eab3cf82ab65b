// Script adaptors: without a script override every callback answers as the library does
// (with the two pinned exceptions); with one, the script's box values reach the caller.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PyCustomerNet.h"
#include "PyCustomerSimulator.h"
#include "ScriptValueBoxes.h"

namespace {
// Calls the script adaptors through their CustomerSimulator and CustomerNet bases and checks what
// reaches the caller's variables. An ordinary call goes on to the matching ref_ operation with its
// in-out arguments in value boxes, and the box contents come back to the caller. The first tests
// pin what happens with no ref_ operation overridden; ScriptSimulator and ScriptNet then stand for
// a script and write known values into the boxes. Vehicles and links are null, since the overrides
// here do not read them. Each test builds its own adaptor, so the order of the tests does not
// matter.
IVehicle* const kVehicle = nullptr;
ILink* const kLink = nullptr;
} // namespace

TEST(ScriptValueBoxTest, Defaults)
{
    EXPECT_FALSE(objbool().value);
    EXPECT_EQ(objint().value, 0);
    EXPECT_EQ(objlong().value, 0L);
    EXPECT_EQ(objint64().value, 0LL);
    EXPECT_EQ(objreal().value, 0.0);
    EXPECT_EQ(objdouble().value, 0.0);
    EXPECT_TRUE(objstring().value.isEmpty());
    EXPECT_EQ(objUnitOfMeasure().value, Metric);

    UnitOfMeasure pixel = Pixel;
    EXPECT_EQ(objUnitOfMeasure(&pixel).value, Pixel);
    // Null cannot be read through, so it falls back to Metric, the same value as without an
    // argument.
    EXPECT_EQ(objUnitOfMeasure(static_cast<UnitOfMeasure*>(nullptr)).value, Metric);
    EXPECT_EQ(objUnitOfMeasure(Default).value, Default);
    // This value needs 41 bits: a 32-bit box would keep only the low bits and answer 0.
    EXPECT_EQ(objint64(1LL << 40).value, 1LL << 40);
    // Checked when compiling. long is 8 bytes on 64-bit Linux but 4 on 64-bit Windows, so the box
    // has to follow the type and not a fixed width.
    static_assert(sizeof(objlong().value) == sizeof(long), "long stays long");
}

TEST(PyCustomerSimulatorTest, DoubleCallbacksWithoutOverrideAnswerFalseAndKeepTheValue)
{
    PyCustomerSimulator adaptor;
    CustomerSimulator& sim = adaptor; // the system calls the ordinary operations
    using Call = std::function<bool(double&, UnitOfMeasure*)>;
    // Each entry folds the two overloads of a callback into one signature: a null u selects the
    // plain form, a pointer the unit form. The last three entries have no unit form here and
    // ignore u.
    const struct
    {
        const char* name;
        Call call;
    } cases[] = {
        {"reCalcdesirSpeed",
         [&](double& v, UnitOfMeasure* u) {
             return u ? sim.reCalcdesirSpeed(kVehicle, v, u) : sim.reCalcdesirSpeed(kVehicle, v);
         }},
        {"reSetSpeed",
         [&](double& v, UnitOfMeasure* u) { return u ? sim.reSetSpeed(kVehicle, v, u) : sim.reSetSpeed(kVehicle, v); }},
        {"calcSpeedLimitByLane",
         [&](double& v, UnitOfMeasure* u) {
             return u ? sim.calcSpeedLimitByLane(kLink, 1, v, u) : sim.calcSpeedLimitByLane(kLink, 1, v);
         }},
        {"calcMaxLimitedSpeed",
         [&](double& v, UnitOfMeasure* u) {
             return u ? sim.calcMaxLimitedSpeed(kVehicle, v, u) : sim.calcMaxLimitedSpeed(kVehicle, v);
         }},
        {"calcDistToEventObj",
         [&](double& v, UnitOfMeasure* u) {
             return u ? sim.calcDistToEventObj(kVehicle, v, u) : sim.calcDistToEventObj(kVehicle, v);
         }},
        {"calcAcce",
         [&](double& v, UnitOfMeasure* u) { return u ? sim.calcAcce(kVehicle, v, u) : sim.calcAcce(kVehicle, v); }},
        {"reSetAcce",
         [&](double& v, UnitOfMeasure* u) { return u ? sim.reSetAcce(kVehicle, v, u) : sim.reSetAcce(kVehicle, v); }},
        {"calcChangeLaneSafeDist(unit)",
         [&](double& v, UnitOfMeasure* u) { return u ? sim.calcChangeLaneSafeDist(kVehicle, v, u) : false; }},
        {"reCalcAngle", [&](double& v, UnitOfMeasure*) { return sim.reCalcAngle(kVehicle, v); }},
        {"leaveOffChangingTrace",
         [&](double& v, UnitOfMeasure*) { return sim.leaveOffChangingTrace(kVehicle, 0.5, v); }},
        {"paintVehicleWithRotation",
         [&](double& v, UnitOfMeasure*) { return sim.paintVehicleWithRotation(kVehicle, nullptr, v); }},
    };
    for (const auto& c : cases) {
        // For calcChangeLaneSafeDist the pass without a unit calls nothing and answers false
        // itself, because that form changes the value even without an override; PinnedDefaults
        // covers it.
        for (bool withUnit : {false, true}) {
            // Fresh variables for each call, so a value changed by one callback cannot carry over
            // into the next check.
            double value = 12.5;
            UnitOfMeasure unit = Metric;
            EXPECT_FALSE(c.call(value, withUnit ? &unit : nullptr)) << c.name;
            EXPECT_EQ(value, 12.5) << c.name;
            EXPECT_EQ(unit, Metric) << c.name;
        }
    }
}

TEST(PyCustomerSimulatorTest, PinnedDefaults)
{
    PyCustomerSimulator adaptor;
    CustomerSimulator& sim = adaptor;

    // The library's ref_calcChangeLaneSafeDist writes 1000 but declines.
    double dist = 3;
    // The box is written back although the answer is false: 3 goes in and 1000 comes out, so a
    // caller has to look at the answer before using the value.
    EXPECT_FALSE(sim.calcChangeLaneSafeDist(kVehicle, dist));
    EXPECT_EQ(dist, 1000);

    // The bus-line hook sets the flag even when the caller passed false.
    bool keepOn = false;
    sim.beforeCreateGVehiclesForBusLine(nullptr, keepOn);
    EXPECT_TRUE(keepOn);

    // A script plug-in that does not choose a lane connector answers null (the kernel ignores it).
    auto* current = reinterpret_cast<ILaneConnector*>(0x1000);
    // current is a made-up address that the test only compares. Being non-null, it shows that the
    // callback does not simply hand its argument back.
    EXPECT_EQ(sim.candidateLaneConnector(kVehicle, current), nullptr);

    // The callbacks the adaptor declares again for scripts keep the CustomerSimulator bodies.
    const QList<ILaneConnector*> candidates{current};
    EXPECT_EQ(sim.candidateLaneConnectors(kVehicle, candidates), candidates);
    EXPECT_EQ(sim.calcVehicleEuler(kVehicle), QVector3D(0, 0, 0));
    EXPECT_EQ(sim.checkIfErrorForSelfOrOthers(kVehicle), nullptr);
    EXPECT_FALSE(sim.isCalcVehicleVector3D());
    EXPECT_TRUE(sim.calcDynaDispatchParameters().isEmpty());
}

TEST(PyCustomerSimulatorTest, OtherOutParametersWithoutOverrideStayUnchanged)
{
    PyCustomerSimulator adaptor;
    CustomerSimulator& sim = adaptor;

    // Both start values are needed: a callback that always wrote false would go unnoticed if the
    // flag started as false. One flag passes through all eight calls and is compared at the end.
    for (bool initial : {false, true}) {
        bool flag = initial;
        sim.beforeStart(flag);
        sim.beforeToLeftFreely(kVehicle, flag);
        sim.beforeToRightFreely(kVehicle, flag);
        sim.beforeMergingToLane(kVehicle, flag);
        sim.beforeNextPoint(kVehicle, flag);
        EXPECT_FALSE(sim.beforeCalcLampColor(flag));
        EXPECT_FALSE(sim.nextPoint(kVehicle, flag));
        EXPECT_FALSE(sim.reCheckIfError(kVehicle, flag));
        EXPECT_EQ(flag, initial);
    }

    // a and b, declared below, pass through several calls before they are compared, so a failure
    // there does not tell which callback changed them.
    int type = 7, interval = 9, safeTime = 4;
    double a = 1, b = 2, c = 3;
    UnitOfMeasure unit = Metric;
    EXPECT_FALSE(sim.reSetFollowingType(kVehicle, type));
    EXPECT_FALSE(sim.recentTimeOfSpeedAndPos(interval));
    EXPECT_FALSE(sim.reSetChangeLaneFreelyParam(kVehicle, safeTime, a, b));
    EXPECT_FALSE(sim.reSetFollowingParam(kVehicle, a, b));
    EXPECT_FALSE(sim.reSetFollowingParam(kVehicle, a, b, &unit));
    EXPECT_FALSE(sim.reSetDistanceFront(kVehicle, b, c));
    EXPECT_FALSE(sim.reSetDistanceFront(kVehicle, b, c, &unit));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(interval, 9);
    EXPECT_EQ(safeTime, 4);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(unit, Metric);

    QString dir = QStringLiteral("/results");
    EXPECT_FALSE(sim.reSetSimuResultDir(dir));
    EXPECT_EQ(dir, QStringLiteral("/results"));
}

namespace {
// What a script plug-in does: override the ref_ operations and write into the boxes.
class ScriptSimulator : public PyCustomerSimulator
{
public:
    // Stays -1 until ref_calcAcce_unit has run, so it cannot be taken for the 0.75 the caller
    // passes.
    double seenAcce = -1;
    QGraphicsItem* seenRoad = nullptr;

    // Records the incoming value before overwriting the box. Its answer, 2.5, differs from the
    // -1.5 of the plain form so that a test can tell which of the two was reached.
    bool ref_calcAcce_unit(IVehicle*, objreal& ref_acce, objUnitOfMeasure& ref_unit) override
    {
        seenAcce = ref_acce.value;
        ref_acce.value = 2.5;
        ref_unit.value = Pixel;
        return true;
    }
    bool ref_calcAcce(IVehicle*, objreal& acce) override
    {
        acce.value = -1.5;
        return true;
    }
    // The road arrives as a plain pointer and not in a box, so an assignment to it would stay
    // inside this function. Only the flag can go back.
    void ref_beforeNextRoad(IVehicle*, QGraphicsItem* pRoad, objbool& ref_keepOn) override
    {
        seenRoad = pRoad;
        ref_keepOn.value = false;
    }
    bool ref_reSetChangeLaneFreelyParam(IVehicle*, objint& t, objreal& d, objreal& r) override
    {
        t.value = 3;
        d.value = 40;
        r.value = 0.7;
        return true;
    }
    bool ref_reSetSimuResultDir(objstring& dir) override
    {
        // Appends instead of replacing, so the result also proves that the caller's text was put
        // in the box first: "/r" becomes "/r/script".
        dir.value += QStringLiteral("/script");
        return true;
    }
    bool ref_calcChangeLaneSafeDist(IVehicle*, objreal& dist) override
    {
        dist.value *= 2;
        return true;
    }
};

class ScriptNet : public PyCustomerNet
{
public:
    bool ref_netFileSuffix(objstring& suffix) override
    {
        suffix.value = QStringLiteral("kvx");
        return true;
    }
    void ref_labelNameAndFont(int, long itemId, objint& name, objreal& size) override
    {
        // Depends on the id, so an id lost on the way would give 0 instead of 2.
        name.value = itemId > 0 ? 2 : 0;
        size.value += 1;
    }
    bool ref_curvaturePrecision(int, long, objreal& e1, objreal& e2, objreal& p) override
    {
        e1.value = 1;
        e2.value = 2;
        p.value = 0.1;
        return true;
    }
};
} // namespace

TEST(PyCustomerSimulatorTest, ScriptAnswersReachTheCaller)
{
    ScriptSimulator script;
    CustomerSimulator& sim = script;

    double acce = 0.75;
    UnitOfMeasure unit = Metric;
    EXPECT_TRUE(sim.calcAcce(kVehicle, acce, &unit));
    EXPECT_EQ(script.seenAcce, 0.75);
    EXPECT_EQ(acce, 2.5);
    EXPECT_EQ(unit, Pixel);
    EXPECT_TRUE(sim.calcAcce(kVehicle, acce));
    EXPECT_EQ(acce, -1.5);

    // A null unit is tolerated: the answer still arrives, the unit has nowhere to go.
    EXPECT_TRUE(sim.calcAcce(kVehicle, acce, nullptr));
    // After -1.5 from the plain form, 2.5 again shows that an explicit null unit still selects the
    // unit form.
    EXPECT_EQ(acce, 2.5);

    int safeTime = 0;
    double dist = 0, param = 0;
    EXPECT_TRUE(sim.reSetChangeLaneFreelyParam(kVehicle, safeTime, dist, param));
    EXPECT_EQ(safeTime, 3);
    EXPECT_EQ(dist, 40);
    // Exact comparison works because 0.7 is only copied. A box holding a float would bring back a
    // slightly different double.
    EXPECT_EQ(param, 0.7);

    QString dir = QStringLiteral("/r");
    EXPECT_TRUE(sim.reSetSimuResultDir(dir));
    EXPECT_EQ(dir, QStringLiteral("/r/script"));

    double safe = 21;
    EXPECT_TRUE(sim.calcChangeLaneSafeDist(kVehicle, safe));
    // 21 doubled by the override; without one the same call gives 1000 and false.
    EXPECT_EQ(safe, 42);
}

TEST(PyCustomerSimulatorTest, ScriptCannotReplaceTheNextRoad)
{
    ScriptSimulator script;
    auto* road = reinterpret_cast<QGraphicsItem*>(0x2000);
    QGraphicsItem* inOut = road;
    bool keepOn = true;
    static_cast<CustomerSimulator&>(script).beforeNextRoad(kVehicle, inOut, keepOn);
    EXPECT_EQ(script.seenRoad, road);
    EXPECT_EQ(inOut, road);
    EXPECT_FALSE(keepOn);
}

TEST(PyCustomerNetTest, DefaultsDifferFromTheBaseWhereDrawingIsConcerned)
{
    PyCustomerNet adaptor;
    CustomerNet& net = adaptor;
    EXPECT_FALSE(net.isPermitForCustDraw());
    EXPECT_TRUE(net.isDrawLaneCenterLine(1));
    EXPECT_FALSE(net.removeItemFromScene(nullptr));

    QString suffix = QStringLiteral("kova");
    EXPECT_FALSE(net.netFileSuffix(suffix));
    EXPECT_EQ(suffix, QStringLiteral("kova"));
    double e1 = 1, e2 = 2, p = 3, minDist = 4;
    EXPECT_FALSE(net.curvaturePrecision(0, 1, e1, e2, p));
    EXPECT_FALSE(net.curvatureMinDist(0, 1, minDist));
    EXPECT_EQ(e1 + e2 + p + minDist, 10);
    int propName = 1;
    double fontSize = 9;
    net.labelNameAndFont(0, 1, propName, fontSize);
    EXPECT_EQ(propName, 1);
    EXPECT_EQ(fontSize, 9);
}

TEST(PyCustomerNetTest, ScriptAnswersReachTheCaller)
{
    ScriptNet script;
    CustomerNet& net = script;
    QString suffix;
    EXPECT_TRUE(net.netFileSuffix(suffix));
    EXPECT_EQ(suffix, QStringLiteral("kvx"));

    int propName = 1;
    double fontSize = 9;
    net.labelNameAndFont(0, 5, propName, fontSize);
    EXPECT_EQ(propName, 2);
    // 9 plus the 1 that ScriptNet adds, so the caller's size did reach the box.
    EXPECT_EQ(fontSize, 10);

    double e1 = 0, e2 = 0, p = 0;
    EXPECT_TRUE(net.curvaturePrecision(0, 1, e1, e2, p));
    EXPECT_EQ(e1, 1);
    EXPECT_EQ(e2, 2);
    EXPECT_EQ(p, 0.1);
}
