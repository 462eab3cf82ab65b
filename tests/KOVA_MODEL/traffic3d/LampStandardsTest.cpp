// The signal poles of the 3D scene without OpenGL: the pole turn, the side-by-side test of two
// link ends and the pole names as tables; the crossroads, whose lamps stand on lane connectors,
// has no poles until lamps stand on its approach lanes, then one per approach with its heads'
// lamps chosen by the lanes' turns; during a run the lamp frame carries the poles' live colours
// (east-west green while north-south is red); the colour words and the heads' mesh colours.
#include <gtest/gtest.h>

#include <QMutex>
#include <QtMath>

#include "CustomerSimulator.h"
#include "GLink.h"
#include "GSignalLamp.h"
#include "ILink.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "KovaPlugin.h"
#include "KovaTestCallees.h"
#include "LampColor.h"
#include "LampPoles3D.h"
#include "LampStandardManager.h"
#include "SpecialWords.h"
#include "Traffic3DFixture.h"

namespace lamp_standards_test {

using traffic3d_test::Traffic3DFixture;

TEST(LampStandardManager, TurnsThePoleAlongTheRoad)
{
    struct Case
    {
        QPointF p1, p2;
        float turn;
    };
    const Case cases[] = {
        {{1, 0}, {0, 0}, float(M_PI / 2)},     // road running to -x
        {{0, 0}, {1, 0}, float(3 * M_PI / 2)}, // to +x
        {{0, 1}, {0, 0}, float(2 * M_PI)},     // up the plan (y falls): theta 0, x equal
        {{0, 0}, {0, 1}, float(M_PI)},         // down the plan
        {{2, 2}, {2, 2}, 0},                   // equal points: no turn rather than a division by 0
    };
    LampStandardManager manager;
    for (const Case& c : cases) {
        const QVector3D turn = manager.calcLampStandardAngle(c.p1, c.p2);
        EXPECT_NEAR(turn.y(), c.turn, 1e-5) << c.p1.x() << "," << c.p1.y() << " -> " << c.p2.x() << "," << c.p2.y();
        EXPECT_EQ(turn.x(), 0);
        EXPECT_EQ(turn.z(), 0);
    }
}

// Link ends as borders: a link ending at `end`, heading `degrees` (toolkit angles), its right
// border `width` pixels to one side.
struct End
{
    QList<QPointF> left, right;
};
End endAt(QPointF end, double degrees, double width = 7)
{
    QLineF along = QLineF::fromPolar(50, degrees);
    along.translate(end - along.p2());
    QLineF normal = along.normalVector();
    normal.setLength(width);
    const QPointF toRight = normal.p1() - normal.p2();
    return {{along.p1(), along.p2()}, {along.p1() + toRight, along.p2() + toRight}};
}

// A link end heading `degrees` placed to the right of `a`: its left border ends `gap` pixels
// beyond the end of a's right border, across a.
End besideOf(const End& a, double degrees, double gap = 0)
{
    End b = endAt({0, 0}, degrees);
    QLineF across(a.left.last(), a.right.last());
    across.setLength(across.length() + gap);
    const QPointF shift = across.p2() - b.left.last();
    for (QPointF& p : b.left)
        p += shift;
    for (QPointF& p : b.right)
        p += shift;
    return b;
}

TEST(LampStandardManager, TwoLinkEndsShareAPoleWhenTheyRunSideBySide)
{
    struct Case
    {
        const char* what;
        End a, b;
        bool neighbours;
    };
    const End a = endAt({0, 0}, 0);
    const Case cases[] = {
        {"touching, parallel", a, besideOf(a, 0), true},
        {"1.9 px apart", a, besideOf(a, 0, 1.9), true},
        {"2 px apart", a, besideOf(a, 0, 2), false},
        {"10 degrees apart", a, besideOf(a, 10), true},
        {"11 degrees apart", a, besideOf(a, 11), false},
        {"359 and 1 degrees", endAt({0, 0}, 359), besideOf(endAt({0, 0}, 359), 1), true},
        {"vertical, side by side", endAt({0, 0}, 90), besideOf(endAt({0, 0}, 90), 90), true},
        {"vertical, 3 px apart", endAt({0, 0}, 90), besideOf(endAt({0, 0}, 90), 90, 3), false},
        {"opposite directions", a, besideOf(a, 180), false},
        {"far apart", a, endAt({0, 100}, 0), false},
        {"a border of one point", a, End{{QPointF(0, 7)}, {QPointF(0, 14)}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LampStandardManager::areNeighbours(c.a.left, c.a.right, c.b.left, c.b.right), c.neighbours) << c.what;
        EXPECT_EQ(LampStandardManager::areNeighbours(c.b.left, c.b.right, c.a.left, c.a.right), c.neighbours)
            << c.what << " (the other way round)";
    }
}

TEST(LampStandardManager, PolesAreNamedByTheirRankInFourDigits)
{
    EXPECT_EQ(LampStandardManager::standardName(1), QStringLiteral("ls0001"));
    EXPECT_EQ(LampStandardManager::standardName(42), QStringLiteral("ls0042"));
    EXPECT_EQ(LampStandardManager::standardName(9999), QStringLiteral("ls9999"));
    EXPECT_EQ(LampStandardManager::standardName(10000), QStringLiteral("ls0000"));
    EXPECT_EQ(LampStandardManager::standardName(10001), QStringLiteral("ls0001")) << "names repeat";
}

TEST_F(Traffic3DFixture, LampsOnLaneConnectorsMakeNoPoleAndLaneLampsOnePerApproach)
{
    ASSERT_TRUE(net().lampStandardManager());
    EXPECT_TRUE(net().lampStandardManager()->allStandards().isEmpty());
    EXPECT_TRUE(LampPoles3D::build({}).isEmpty());

    const QList<ISignalLamp*> added = addLaneLamps();
    ASSERT_EQ(added.size(), 8); // two lanes on each of four approaches
    net().calcLampStandards();
    LampStandardManager& manager = *net().lampStandardManager();
    ASSERT_EQ(manager.planIds().size(), 1) << "one plan drives the crossroads";
    const QList<LampStandard*> poles = manager.allStandards();
    ASSERT_EQ(poles.size(), 4) << "the four approaches run in four directions: no two share a pole";
    QSet<GLink*> links;
    for (int k = 0; k < poles.size(); ++k) {
        const LampStandard& pole = *poles.at(k);
        SCOPED_TRACE(pole.name.toStdString());
        EXPECT_EQ(pole.name, LampStandardManager::standardName(k + 1));
        ASSERT_EQ(pole.links.size(), 1);
        links << pole.links.first();
        EXPECT_EQ(pole.lamps.size(), 2);
        EXPECT_EQ(pole.entries.size(), 2);
        EXPECT_EQ(pole.phases.size(), 1);
        // The foot lies on the link's right border, near its end where the lamps stand.
        const QList<QVector3D> border = pole.links.first()->rightBreakPoint3Ds();
        EXPECT_LT(QVector2D(pole.position.x() - border.last().x(), pole.position.y() - border.last().y()).length(), 10);
        EXPECT_GE(pole.rotation.y(), 0);
        EXPECT_LE(pole.rotation.y(), float(2 * M_PI) + 1e-5f);
    }
    EXPECT_EQ(links.size(), 4);

    // The view's poles: one per link with lane lamps; lane 1 turns right (and goes straight),
    // lane 2 turns left (and goes straight): the right head shows lane 1's lamp, the straight
    // head lane 2's, there is no lamp for a left-only head.
    const QList<LampStandardRecord> records = LampPoles3D::build({QStringLiteral("l-none")});
    ASSERT_EQ(records.size(), 4);
    for (const LampStandardRecord& record : records) {
        SCOPED_TRACE(record.name.toStdString());
        EXPECT_TRUE(record.computed);
        const long linkId = record.name.mid(1).toLong();
        ILink* link = gpKovaInterface->netInterface()->findLink(linkId);
        ASSERT_TRUE(link);
        QList<long> laneOne, laneTwo;
        for (ISignalLamp* lamp : added) {
            ILane* lane = lamp->laneObject()->castToLane();
            if (lane->link() == link)
                (lane->number() == 0 ? laneOne : laneTwo) << lamp->id(); // numbers count from 0
        }
        ASSERT_EQ(laneOne.size(), 1);
        ASSERT_EQ(laneTwo.size(), 1);
        EXPECT_EQ(record.lampIds, QVector3D(-1, float(laneTwo.first()), float(laneOne.first())));
    }
    const QString edited = records.at(2).name;
    const QList<LampStandardRecord> again = LampPoles3D::build({edited});
    ASSERT_EQ(again.size(), 4);
    for (const LampStandardRecord& record : again)
        EXPECT_EQ(record.computed, record.name != edited) << record.name.toStdString();
}

// Plays the view on the manager thread: after each batch, the lamp frames waiting.
class LampFrameTaker : public CustomerSimulator
{
public:
    explicit LampFrameTaker(VynSimulator* simulator) : mpSimulator(simulator) {}
    void afterOneStep() override
    {
        mpSimulator->afterOneStep();
        QList<OpenGlLampColor> frame;
        while (!(frame = mpSimulator->getOpenGlLampColors()).isEmpty()) {
            QMutexLocker lock(&mMutex);
            mFrames << frame;
        }
    }
    QList<QList<OpenGlLampColor>> frames()
    {
        QMutexLocker lock(&mMutex);
        return mFrames;
    }

private:
    VynSimulator* mpSimulator;
    QMutex mMutex;
    QList<QList<OpenGlLampColor>> mFrames;
};

class LampFramePlugin : public KovaPlugin
{
public:
    explicit LampFramePlugin(VynSimulator* simulator) : mTaker(simulator) {}
    CustomerSimulator* customerSimulator() override { return &mTaker; }
    LampFrameTaker mTaker;
};

TEST_F(Traffic3DFixture, TheLampFrameCarriesEachPolesLiveColours)
{
    addLaneLamps();
    LampFramePlugin plugin(&simulator());
    kovatest::usePlugin(&plugin);
    runFor(120); // the run's start takes the poles from the scene
    kovatest::usePlugin(nullptr);

    const QList<QList<OpenGlLampColor>> frames = plugin.mTaker.frames();
    ASSERT_GT(frames.size(), 100);
    const QStringList words = {QStringLiteral("red"), QStringLiteral("yellow"), QStringLiteral("green"),
                               QStringLiteral("gray")};
    int crossed = 0, greenWithTimeLeft = 0;
    for (const QList<OpenGlLampColor>& frame : frames) {
        ASSERT_EQ(frame.size(), 4);
        int green = 0, red = 0;
        for (const OpenGlLampColor& pole : frame) {
            EXPECT_TRUE(words.contains(pole.straightColor)) << pole.straightColor.toStdString();
            // Both lanes of an approach follow one phase; no lane turns left only.
            EXPECT_EQ(pole.rightColor, pole.straightColor);
            EXPECT_EQ(pole.leftColor, pole.straightColor) << "lane 2 goes left and straight";
            green += pole.straightColor == QLatin1String("green");
            red += pole.straightColor == QLatin1String("red");
            if (pole.straightColor == QLatin1String("green") && pole.straightCountdown > 0)
                ++greenWithTimeLeft;
        }
        if (green == 2 && red == 2)
            ++crossed;
    }
    EXPECT_GT(crossed, 10) << "one axis green while the other is red";
    EXPECT_GT(greenWithTimeLeft, 0) << "countdowns from the colour records";
}

TEST(LampColours, ColourTextsAndLettersBecomeColourWords)
{
    struct Case
    {
        QString text;
        const char* word;
    };
    const Case cases[] = {
        {gSpecialWords.getWord(QStringLiteral("红")), "red"},
        {gSpecialWords.getWord(QStringLiteral("绿")), "green"},
        {gSpecialWords.getWord(QStringLiteral("黄")), "yellow"},
        {QStringLiteral("R"), "red"}, // a lamp's own colour letters
        {QStringLiteral("G"), "green"},
        {QStringLiteral("Y"), "yellow"},
        {QStringLiteral("gray"), "gray"},
        {QStringLiteral("blue"), "gray"},
        {QString(), "gray"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VynSimulator::colorStrOpenGl(c.text), QString::fromLatin1(c.word)) << c.text.toStdString();
        EXPECT_EQ(VynSimulator::colorStr(c.text), QString::fromLatin1(c.word)) << c.text.toStdString();
    }
    // A toolkit colour: its standard red, yellow and green only.
    const struct
    {
        QColor colour;
        const char* word;
    } colours[] = {{QColor(Qt::red), "red"},       {QColor(Qt::yellow), "yellow"}, {QColor(Qt::green), "green"},
                   {QColor(Qt::darkRed), "gray"},  {QColor(254, 0, 0), "gray"},    {QColor(Qt::gray), "gray"},
                   {QColor(), "gray"}};
    for (const auto& c : colours)
        EXPECT_EQ(VynSimulator::colorStr(c.colour), QString::fromLatin1(c.word)) << c.colour.name().toStdString();
    EXPECT_EQ(VynSimulator::findLampColorOpenGl(nullptr).color, QStringLiteral("gray"));

    EXPECT_EQ(LampPoles3D::convertColor(-1), QStringLiteral("gray"));

    const char* turns[] = {"s", "l", "r", "s", "r", "s", "", "", ""};
    for (int type = 0; type < 9; ++type)
        EXPECT_EQ(LampPoles3D::laneTurnLetter(type), QString::fromLatin1(turns[type])) << type;
}

TEST(LampColours, HeadMeshesTakeTheColoursOfTheirHeads)
{
    const QVector3D red(1, 0, 0), yellow(1, 1, 0), green(0, 1, 0), grey(0.5f, 0.5f, 0.5f), black(0, 0, 0),
        white(1, 1, 1);
    struct Case
    {
        const char* kind;
        int mesh;
        bool coloured;
        QVector3D colour;
    };
    // Straight "green", left "red", right "gray" on the vehicle head; left "yellow" on the
    // pedestrian head.
    const Case cases[] = {
        {"Lamp", 16, true, green}, {"Lamp", 8, true, grey},   {"Lamp", 9, true, grey},   {"Lamp", 4, true, red},
        {"Lamp", 6, true, grey},   {"Lamp", 7, true, grey},   {"Lamp", 17, true, black}, {"Lamp", 18, true, black},
        {"Lamp", 19, true, black}, {"Lamp", 0, false, {}},    {"Lamp", 5, false, {}},    {"Lamp2", 1, true, yellow},
        {"Lamp2", 0, true, black}, {"Lamp2", 3, true, black}, {"Lamp2", 2, true, white}, {"Lamp2", 4, false, {}},
        {"", 4, false, {}},        {"arrows", 16, false, {}},
    };
    for (const Case& c : cases) {
        QVector3D out(7, 7, 7);
        const QString kind = QString::fromLatin1(c.kind);
        const bool coloured =
            kind == QLatin1String("Lamp2")
                ? LampPoles3D::headMeshColour(kind, c.mesh, QString(), QStringLiteral("yellow"), QString(), out)
                : LampPoles3D::headMeshColour(kind, c.mesh, QStringLiteral("green"), QStringLiteral("red"),
                                              QStringLiteral("gray"), out);
        EXPECT_EQ(coloured, c.coloured) << c.kind << " mesh " << c.mesh;
        if (c.coloured)
            EXPECT_EQ(out, c.colour) << c.kind << " mesh " << c.mesh;
        else
            EXPECT_EQ(out, QVector3D(7, 7, 7)) << "own material kept";
    }
}

} // namespace lamp_standards_test
