// Signal lamp items: placement on lanes and lane connectors, colours from several threads,
// phases, state records, the scene's lamp index and controller lookups, painting.
#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <functional>
#include <thread>

#include "GSignalLamp.h"
#include "GVertex.h"
#include "KovaNetGlobals.h"
#include "LampColor.h"
#include "NetDisplayConfig.h"
#include "NetItemFixture.h"
#include "NetworkSettings.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

namespace signal_lamp_test {

class SignalLampTest : public nettest::NetItemFixture
{
protected:
    void SetUp() override
    {
        NetItemFixture::SetUp();
        mLink = addLink(1, {{0, 0, 0}, {100, 0, 0}}, {3.5, 3.5});
    }
    SignalLamp* lampRecord(long id, long laneId, double x, double y, long toLaneId = 0, int controllerId = 7)
    {
        auto* record = new SignalLamp();
        record->signalLampID = id;
        record->laneID = laneId;
        record->toLaneID = toLaneId;
        record->x = x;
        record->y = y;
        record->TrafficLightId = controllerId;
        return record;
    }
    GSignalLamp* addLamp(ILaneObject* laneObject, SignalLamp* record)
    {
        auto* lamp = new GSignalLamp(laneObject, record);
        mScene->mlGSignalLamp.append(lamp);
        mScene->addItem(lamp);
        return lamp;
    }
    GLink* mLink = nullptr;
};

TEST_F(SignalLampTest, LampOnLaneSnapsToCentreLineUnderItsLink)
{
    GLane* lane = mLink->mlGLane.at(0);
    const QPointF centre = lane->centerPoints()->at(0);
    GSignalLamp* lamp = addLamp(lane, lampRecord(5, lane->laneRecord()->laneID, 30, centre.y() + 1.2));
    EXPECT_EQ(lamp->parentItem(), mLink);
    EXPECT_DOUBLE_EQ(lamp->zValue(), mLink->zValue() + 0.01);
    EXPECT_TRUE(nettest::pointNear(lamp->pos(), QPointF(30, centre.y()), 1e-6));
    EXPECT_EQ(lamp->segmentIndex(), 0);
    EXPECT_NEAR(lamp->distToEnd(), 70, 1e-6);
    // The group id is the record's controller id, also when it changes later.
    EXPECT_EQ(lamp->groupId(), 7);
    lamp->signalLamp()->TrafficLightId = 12;
    EXPECT_EQ(lamp->groupId(), 12);
    EXPECT_EQ(lamp->laneObject(), static_cast<ILaneObject*>(lane));
}

TEST_F(SignalLampTest, LampOnLaneConnectorHangsUnderItsConnector)
{
    GLink* next = addLink(2, {{120, 20, 0}, {220, 20, 0}}, {3.5});
    GConnector* connector = addConnector(3, mLink, next, {{0, 0}});
    GLaneConnector* glc = connector->gLaneConnectors().first();
    const QPointF middle = glc->centerPoints().at(glc->centerPoints().size() / 2);
    GSignalLamp* lamp = addLamp(glc, lampRecord(6, 11, middle.x(), middle.y(), 21));
    EXPECT_EQ(lamp->parentItem(), connector);
    EXPECT_TRUE(nettest::pointNear(lamp->pos(), middle, 1e-3));
    EXPECT_GE(lamp->segmentIndex(), 0);
    EXPECT_FALSE(lamp->polygon().isEmpty());
}

TEST_F(SignalLampTest, ReleaseBeyondTheLaneKeepsThePressPosition)
{
    GLane* lane = mLink->mlGLane.at(0);
    GSignalLamp* lamp = addLamp(lane, lampRecord(5, lane->laneRecord()->laneID, 30, 0));
    const QPointF before = lamp->pos();
    lamp->locate(before, QPointF(150, 0));
    EXPECT_EQ(lamp->pos(), before);
}

TEST(SignalLampColourTest, ColourWordsAndLetters)
{
    const struct
    {
        const char* text;
        QColor colour;
    } cases[] = {{"g", Qt::green},  {"Green", Qt::green}, {"GREEN", Qt::gray}, {"green", Qt::gray},
                 {"y", Qt::yellow}, {"Red", Qt::red},     {"r", Qt::red},      {"", Qt::gray}};
    for (const auto& c : cases)
        EXPECT_EQ(GSignalLamp::colorByStr(QString::fromUtf8(c.text)), c.colour) << c.text;
    EXPECT_EQ(GSignalLamp::colorByStr(QStringLiteral("红")), QColor(Qt::red));
}

// The texts read last are kept: every answer stays the one the text and the vocabulary's flags
// give, whichever texts came before, in whatever storage, and after the flags change.
TEST(SignalLampColourTest, KeptTextsAnswerAsTheVocabularyReadsThem)
{
    struct Flags
    {
        bool dbIsEnglish;
        bool langIsNotZh;
    };
    const Flags saved{gSpecialWords.dbIsEnglish, gSpecialWords.langIsNotZh};
    const struct
    {
        const char* text;
        Flags flags;
        QColor colour;
    } cases[] = {
        {"R", {false, false}, Qt::red},        {"红", {false, false}, Qt::red},   {"G", {false, false}, Qt::green},
        {"R", {false, false}, Qt::red},        {"y", {false, false}, Qt::yellow}, {"绿", {false, false}, Qt::green},
        {"x", {false, false}, Qt::gray},       {"红", {false, false}, Qt::red},   {"Red", {false, false}, Qt::red},
        // An English database under an English interface: the vocabulary's words are English.
        {"红", {true, true}, Qt::gray},        {"Red", {true, true}, Qt::red},    {"绿", {true, true}, Qt::gray},
        {"红", {true, false}, Qt::red},        {"红", {true, true}, Qt::gray},    {"黄", {false, true}, Qt::yellow},
        {"R", {true, true}, Qt::red},          {"Rr", {true, true}, Qt::gray},    {"r", {true, true}, Qt::red},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            gSpecialWords.setDbIsEnglish(c.flags.dbIsEnglish);
            gSpecialWords.setLangIsNotZh(c.flags.langIsNotZh);
            // A text of its own storage each time, and in the second pass one text object read twice.
            const QString text = QString::fromUtf8(c.text);
            EXPECT_EQ(GSignalLamp::colorByStr(text), c.colour) << c.text << " pass " << pass;
            if (pass == 1)
                EXPECT_EQ(GSignalLamp::colorByStr(text), c.colour) << c.text << " read again";
        }
    }
    gSpecialWords.setDbIsEnglish(saved.dbIsEnglish);
    gSpecialWords.setLangIsNotZh(saved.langIsNotZh);
}

TEST_F(SignalLampTest, HistoryKeepsTheLastSixtyColours)
{
    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(5, 11, 30, 0));
    for (int i = 0; i < 61; ++i)
        lamp->setLampColor(i, 1000 + i, i % 2 ? QStringLiteral("R") : QStringLiteral("G"), 30000, i, 30000 - i);
    ASSERT_EQ(lamp->colorHistory().size(), 60);
    EXPECT_EQ(lamp->colorHistory().first().batchNumber, 1);
    EXPECT_EQ(lamp->color(), QStringLiteral("G"));
    EXPECT_EQ(lamp->remainingMs(), 30000 - 60);
}

// The history drops its oldest entry in place once full: after it has turned over a few times
// it must still hold exactly the latest sixty records, oldest first, every field as it was set.
TEST_F(SignalLampTest, HistoryThatTurnedOverHoldsTheLatestRecordsInOrder)
{
    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(5, 11, 30, 0));
    const int total = 205;
    for (int i = 0; i < total; ++i)
        lamp->setLampColor(i, 5000 + 10 * i, i % 3 ? QStringLiteral("R") : QStringLiteral("G"), 40000 + i, i, 40000);
    const auto& history = lamp->colorHistory();
    ASSERT_EQ(history.size(), 60);
    for (int k = 0; k < history.size(); ++k) {
        const int i = total - 60 + k;
        const LampColor& entry = history.at(k);
        EXPECT_EQ(entry.batchNumber, i) << k;
        EXPECT_EQ(entry.timestampMs, 5000 + 10 * i) << k;
        EXPECT_EQ(entry.color, i % 3 ? QStringLiteral("R") : QStringLiteral("G")) << k;
        EXPECT_EQ(entry.intervalMs, 40000 + i) << k;
        EXPECT_EQ(entry.elapsedMs, i) << k;
        EXPECT_EQ(entry.remainingMs, 40000) << k;
    }
}

TEST_F(SignalLampTest, ColoursSetByOneThreadAreReadByOthers)
{
    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(5, 11, 30, 0));
    std::atomic<bool> done{false};
    std::atomic<int> oddColours{0};
    std::thread manager([&] {
        for (int i = 0; i < 2000; ++i) {
            lamp->setLampColor(i, i, i % 2 ? QStringLiteral("R") : QStringLiteral("G"), 1000, 0, 1000);
            lamp->recordStatus(i);
        }
        lamp->setLampColor(QStringLiteral("Y"));
        done = true;
    });
    std::vector<std::thread> drivers;
    for (int t = 0; t < 3; ++t)
        drivers.emplace_back([&] {
            while (!done) {
                const QColor c = lamp->lampColor();
                if (c != QColor(Qt::red) && c != QColor(Qt::green) && c != QColor(Qt::gray) && c != QColor(Qt::yellow))
                    ++oddColours;
                if (lamp->shade() == GSignalLamp::Shade::Other)
                    ++oddColours;
            }
        });
    manager.join();
    for (std::thread& t : drivers)
        t.join();
    EXPECT_EQ(oddColours, 0);
    EXPECT_EQ(lamp->color(), QStringLiteral("Y"));
    EXPECT_EQ(lamp->statusCount(), 2000);
    const long inUse = gLampStatusMemPool.inUseCount();
    lamp->releaseStatus();
    EXPECT_EQ(gLampStatusMemPool.inUseCount(), inUse - 2000);
}

// The shade the driving reads without the colour's lock is the shade of the colour every setter
// leaves: a colour given as such, as a word, as a batch's record and by the string interface.
// Only the four colours as QColor's equality takes them count; the same green held as HSV or
// with another alpha, and any other colour, are Other.
TEST_F(SignalLampTest, TheShadeIsTheShadeOfTheColourEverySetterLeaves)
{
    using Shade = GSignalLamp::Shade;
    const struct
    {
        const char* what;
        QColor colour;
        Shade shade;
    } colours[] = {{"green", Qt::green, Shade::Green},
                   {"yellow", Qt::yellow, Shade::Yellow},
                   {"red", Qt::red, Shade::Red},
                   {"gray", Qt::gray, Shade::Gray},
                   {"dark red", Qt::darkRed, Shade::Other},
                   {"green held as HSV", QColor(Qt::green).toHsv(), Shade::Other},
                   {"half-transparent green", QColor(0, 255, 0, 128), Shade::Other},
                   {"no colour", QColor(), Shade::Other}};
    for (const auto& c : colours)
        EXPECT_EQ(GSignalLamp::shadeOf(c.colour), c.shade) << c.what;

    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(5, 11, 30, 0));
    EXPECT_EQ(lamp->shade(), Shade::Gray) << "a new lamp";
    const std::function<void(GSignalLamp*)> setters[] = {
        [](GSignalLamp* l) { l->setLampColor(QColor(Qt::yellow)); },
        [](GSignalLamp* l) { l->setLampColor(1, 100, QStringLiteral("G"), 1000, 0, 1000); },
        [](GSignalLamp* l) { l->setLampColor(QColor(Qt::darkRed)); },
        [](GSignalLamp* l) { l->setLampColor(LampColor(2, 200, QStringLiteral("R"), 1000, 0, 1000)); },
        [](GSignalLamp* l) { l->setLampColor(QStringLiteral("nothing")); },
        [](GSignalLamp* l) { l->setRunningLampColor(3, 300, QStringLiteral("Y"), 1000, 10, 300); },
        [](GSignalLamp* l) { l->setLampColor(QColor(Qt::green).toHsv()); },
        [](GSignalLamp* l) { static_cast<ISignalLamp*>(l)->setLampColor(QStringLiteral("r")); },
    };
    int step = 0;
    for (const auto& set : setters) {
        set(lamp);
        EXPECT_EQ(lamp->shade(), GSignalLamp::shadeOf(lamp->lampColor())) << "setter " << step++;
    }
    EXPECT_EQ(lamp->shade(), Shade::Red);
}

TEST_F(SignalLampTest, StateRecordCarriesPositionControllerAndPhase)
{
    GLane* lane = mLink->mlGLane.at(0);
    GSignalLamp* lamp = addLamp(lane, lampRecord(5, 11, 30, 0));
    lamp->setLampColor(1, 0, QStringLiteral("R"), 30000, 10000, 20000);
    lamp->recordStatus(1500);
    const QList<LampStatus> states = lamp->statusList();
    ASSERT_EQ(states.size(), 1);
    EXPECT_DOUBLE_EQ(states[0].mTime, 1500);
    EXPECT_FLOAT_EQ(states[0].mX, float(lamp->pos().x()));
    EXPECT_FLOAT_EQ(states[0].mYm, float(-lamp->pos().y()));
    EXPECT_EQ(states[0].mControllerId, 7);
    EXPECT_EQ(states[0].mPhaseId, 0); // no current phase
    EXPECT_EQ(states[0].mColor, QStringLiteral("R"));
    EXPECT_EQ(states[0].mCountdown, 20000);
    lamp->releaseStatus();
}

class SignalLampPhaseTest : public SignalLampTest
{
protected:
    SignalPhase* phase(long id, SignalPlan* plan)
    {
        auto* p = new SignalPhase();
        p->mId = id;
        p->setSignalPlan(plan);
        plan->addPhase(p);
        mPhases.push_back(std::unique_ptr<SignalPhase>(p));
        return p;
    }
    SignalPlan* plan(long id, int controllerId)
    {
        auto* p = new SignalPlan(id, QStringLiteral("plan"), 60, 0, 0, 3600);
        p->trafficLightId = controllerId;
        mPlans.push_back(std::unique_ptr<SignalPlan>(p));
        return p;
    }
    std::vector<std::unique_ptr<SignalPhase>> mPhases;
    std::vector<std::unique_ptr<SignalPlan>> mPlans;
};

TEST_F(SignalLampPhaseTest, PhasesFollowTheOnePerPlanOneControllerRule)
{
    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(7, 11, 30, 0));
    SignalPlan* morning = plan(1, 100);
    SignalPlan* evening = plan(2, 100);
    SignalPlan* foreign = plan(3, 200);
    SignalPhase* m1 = phase(11, morning);
    SignalPhase* m2 = phase(12, morning);
    SignalPhase* e1 = phase(21, evening);
    SignalPhase* f1 = phase(31, foreign);
    m1->lsignalLampsId = QStringLiteral("5,6");

    lamp->setSignalPhase(m1);
    EXPECT_EQ(lamp->signalPhase(), m1);
    EXPECT_EQ(m1->lsignalLampsId, QStringLiteral("5,6,7"));
    lamp->setSignalPhase(m2); // same plan
    lamp->setSignalPhase(f1); // another controller
    EXPECT_EQ(lamp->signalLamp()->phases.size(), 1);
    EXPECT_TRUE(m2->lsignalLampsId.isEmpty());
    lamp->setSignalPhase(e1); // another plan of the same controller
    EXPECT_EQ(lamp->signalLamp()->phases.size(), 2);
    EXPECT_EQ(lamp->signalPhase(), m1);
    EXPECT_EQ(e1->lsignalLampsId, QStringLiteral("7"));

    lamp->setPhaseNumber(0);
    lamp->setPhaseNumber(3);
    EXPECT_EQ(lamp->signalPhase(), m1);
    lamp->setPhaseNumber(2);
    EXPECT_EQ(lamp->signalPhase(), m2);
    EXPECT_EQ(lamp->signalPlan(), morning);
    lamp->signalLamp()->phases.clear(); // the fixture owns the phases
    lamp->signalLamp()->signalPhase = nullptr;
}

TEST_F(SignalLampTest, LampIndexTakesOneLampPerLaneObjectAndCanDropOne)
{
    GLane* lane = mLink->mlGLane.at(0);
    GSignalLamp* first = addLamp(lane, lampRecord(5, 11, 30, 0));
    GSignalLamp* second = addLamp(lane, lampRecord(6, 11, 60, 0));
    mScene->putGSignalLampToMap(first);
    mScene->putGSignalLampToMap(second);
    mScene->putGSignalLampToMap(nullptr);
    EXPECT_EQ(mScene->lGSignalLampOnLaneObject(lane), QList<GSignalLamp*>{first});
    EXPECT_FALSE(mScene->removeGSignalLampFromMap(second));
    EXPECT_TRUE(mScene->removeGSignalLampFromMap(first));
    EXPECT_TRUE(mScene->lGSignalLampOnLaneObject(lane).isEmpty());
    // The relations enter every lamp.
    mScene->buildRelations();
    EXPECT_EQ(mScene->lGSignalLampOnLaneObject(lane).size(), 2);
    EXPECT_EQ(mScene->findGSignalLampById(6), second);
    EXPECT_EQ(mScene->findGSignalLampById(99), nullptr);
    // Lamps have no lookup through the type dispatch.
    EXPECT_EQ(mScene->findItemById(5, NetItemType::GSignalLampType), nullptr);
    EXPECT_EQ(mScene->identifyGSignalLamp(first->pos()), first);
}

TEST_F(SignalLampTest, LinkRefitMovesTheLampWithItsLane)
{
    GLane* lane = mLink->mlGLane.at(0);
    GSignalLamp* lamp = addLamp(lane, lampRecord(5, lane->laneRecord()->laneID, 30, 0));
    mScene->buildRelations();
    // Lengthen the link at its start: the lamp keeps its distance to the end.
    mLink->mpLink->mlVertex.first()->x = -50;
    mLink->mlGVertex.first()->setPos(-50, 0);
    mLink->adjust();
    EXPECT_NEAR(lamp->distToEnd(), 70, 1e-3);
    EXPECT_NEAR(lamp->signalLamp()->x, 30, 1e-3);
}

TEST(SignalControllerLookupTest, LastMatchWinsAndPhasesBeyondTheFirstAreFound)
{
    GraphicsScene scene(GraphicsScene::ListsOnly);
    SignalController a;
    a.mId = 1;
    a.setName(QStringLiteral("north"));
    SignalController b;
    b.mId = 2;
    b.setName(QStringLiteral("north"));
    SignalPlan plan(4, QStringLiteral("peak"), 60, 0, 0, 3600);
    SignalPhase p1;
    p1.mId = 40;
    SignalPhase p2;
    p2.mId = 41;
    plan.addPhase(&p1);
    plan.addPhase(&p2);
    b.addPlan(&plan);
    scene.mlTrafficLight = {&a, &b};
    EXPECT_EQ(scene.findTrafficLightByName(QStringLiteral("north")), &b);
    EXPECT_EQ(scene.findTrafficLightByName(QStringLiteral("North")), nullptr);
    EXPECT_EQ(scene.findTrafficLightById(1), &a);
    EXPECT_EQ(scene.findSignalPlanByName(QStringLiteral("peak")), &plan);
    EXPECT_EQ(scene.findSignalPlanById(4), &plan);
    EXPECT_EQ(scene.findSignalPhaseById(41), &p2);
    EXPECT_EQ(scene.findSignalPhaseById(42), nullptr);
    scene.mlTrafficLight.clear();
}

TEST_F(SignalLampTest, PaintingShowsTheLampUnlessHiddenDuringARun)
{
    GSignalLamp* lamp = addLamp(mLink->mlGLane.at(0), lampRecord(5, 11, 30, 0));
    lamp->setLampColor(QStringLiteral("R"));
    const QImage idle = nettest::renderItem(lamp, QSize(100, 100), QPointF(50, 50), 10);
    EXPECT_GT(nettest::paintedPixels(idle), 100);
    NetworkSettings::ofOpenNetwork().display.simuRunning = true;
    NetworkSettings::ofOpenNetwork().display.facilities.signalLamps = true;
    const QImage running = nettest::renderItem(lamp, QSize(100, 100), QPointF(50, 50), 10);
    EXPECT_GT(nettest::pixelsWhere(running, running.rect(), nettest::near(Qt::red)), 50);
    NetworkSettings::ofOpenNetwork().display.facilities.signalLamps = false;
    const QImage hidden = nettest::renderItem(lamp, QSize(100, 100), QPointF(50, 50), 10);
    EXPECT_EQ(nettest::paintedPixels(hidden), 0);
}

} // namespace signal_lamp_test
