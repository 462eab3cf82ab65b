/*
 * Picks a person figure for each walker, remembers the pick by walker id, and derives the pose
 * matrix and animation clip from it. figureOf comes first: the Figure it returns carries the angle
 * modes, width rule and clip table that matrixOf and the walker form of clipOf read. The picks
 * live in mVariants for type codes 1 to 4 and in mRandomKinds for other codes. After clear the
 * next figureOf draws again, so a walker may change its look.
 */
#include "WalkerFigures3D.h"

#include <QStringList>
#include <QtMath>
#include <cmath>
#include <random>

namespace {

// The generator is one static object shared by every caller and has no lock, so calls must stay on
// one thread. n must be at least 1, or the distribution gets an upper bound below its lower one.
int drawUniform(int n)
{
    // Figures only: nothing of a run's results depends on this draw.
    static std::mt19937 twister{std::random_device{}()};
    // Both bounds are inclusive, hence n - 1.
    std::uniform_int_distribution<int> pick(0, n - 1);
    return pick(twister);
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

// InDegrees alone converts the value; the two ninety modes combine it with 90 as it stands. For
// 0.1 MinusNinetyMinus gives -90.1 and MinusNinety gives -89.9.
float angleOf(WalkerFigures3D::Angle angle, float value)
{
    switch (angle) {
    case WalkerFigures3D::InDegrees:
        return float(degrees(value));
    case WalkerFigures3D::MinusNinetyMinus:
        return -90.0f - value;
    case WalkerFigures3D::MinusNinety:
        return value - 90.0f;
    case WalkerFigures3D::AsStored:
        break;
    }
    // The radian value handed to a rotation that takes degrees, as the figures were made for.
    return value;
}

// A row covers speeds strictly under its limit that no earlier row took, so the limits in a table
// must rise from row to row.
struct Row
{
    double below; // km/h
    PersonClip clip;
};

} // namespace

// An empty function falls back to drawUniform. A function passed in must stay within 0 to n - 1,
// because figureOf uses its answer as a list index unchecked.
WalkerFigures3D::WalkerFigures3D(std::function<int(int)> draw) : mDraw(draw ? std::move(draw) : drawUniform) {}

// Order matters in these lists: stored variants are positions in them, and the random figures name
// fixed positions such as at(1) here.
const QStringList& WalkerFigures3D::menModels()
{
    static const QStringList list = {QStringLiteral("/_系统模型/行人/男性1.glb"),
                                     QStringLiteral("/_系统模型/行人/男性2.glb")};
    return list;
}

const QStringList& WalkerFigures3D::womenModels()
{
    static const QStringList list = {QStringLiteral("/_系统模型/行人/woman1.glb"),
                                     QStringLiteral("/_系统模型/行人/woman2.glb")};
    return list;
}

const QStringList& WalkerFigures3D::oldMenModels()
{
    static const QStringList list = {QStringLiteral("/_系统模型/行人/老男人1.glb"),
                                     QStringLiteral("/_系统模型/行人/老男人2.glb")};
    return list;
}

const QStringList& WalkerFigures3D::boysModels()
{
    static const QStringList list = {QStringLiteral("/_系统模型/行人/男孩人物1.glb"),
                                     QStringLiteral("/_系统模型/行人/男孩人物2.glb")};
    return list;
}

const QStringList& WalkerFigures3D::oldWomenModels()
{
    static const QStringList list = {QStringLiteral("/_系统模型/行人/老女人1.glb"),
                                     QStringLiteral("/_系统模型/行人/老女人2.glb"),
                                     QStringLiteral("/_系统模型/行人/老女人4.glb")};
    return list;
}

void WalkerFigures3D::clear()
{
    for (QHash<int, int>& variants : mVariants)
        variants.clear();
    mRandomKinds.clear();
}

WalkerFigures3D::Figure WalkerFigures3D::figureOf(const WalkerRecord& walker)
{
    const int code = walker.typeCode;
    // This test keeps code - 1 within the four entries of families and mVariants.
    if (code >= 1 && code <= 4) {
        const QStringList* families[] = {&menModels(), &womenModels(), &oldMenModels(), &boysModels()};
        const QStringList& family = *families[code - 1];
        // Each type code has its own table, so an id that appears under two codes gets a separate
        // pick for each.
        QHash<int, int>& variants = mVariants[code - 1];
        auto variant = variants.constFind(walker.id);
        // The draw happens on a miss only; insert returns the iterator to the new entry, so both
        // paths go on with a valid one.
        if (variant == variants.constEnd())
            variant = variants.insert(walker.id, mDraw(int(family.size())));
        Figure figure;
        figure.model = family.at(variant.value());
        switch (code) {
        case 1:
            figure.widthDivisor = 0.35;
            figure.clips = Men;
            break;
        case 2:
            figure.xAngle = figure.zAngle = InDegrees;
            figure.widthDivisor = 0.35;
            figure.clips = Women;
            break;
        case 3:
            figure.widthDivisor = 0.35;
            figure.clips = OldMen;
            break;
        default:
            figure.xAngle = MinusNinetyMinus;
            figure.widthFactor = 4;
            figure.clips = Boys;
            figure.turns = true;
            break;
        }
        return figure;
    }
    // Any other type: one of the random kinds 1, 2, 3, 6 and 8, kept by id.
    auto kind = mRandomKinds.constFind(walker.id);
    // The 5 must match the number of cases in the switch below, where index 4 lands in default.
    if (kind == mRandomKinds.constEnd())
        kind = mRandomKinds.insert(walker.id, mDraw(5));
    Figure figure;
    // None of these cases sets widthDivisor or widthFactor, so matrixOf does not fit these figures
    // to the walker's width.
    switch (kind.value()) {
    case 0:
        figure.model = menModels().at(1);
        figure.clips = Men;
        break;
    case 1:
        figure.model = oldMenModels().at(0);
        figure.clips = RandomOldMan;
        break;
    case 2:
        figure.model = womenModels().at(0);
        figure.clips = RandomWoman;
        break;
    case 3:
        figure.model = boysModels().at(0);
        figure.factor = 0.75f;
        figure.xAngle = MinusNinetyMinus;
        figure.clips = RandomBoy;
        figure.turns = true;
        break;
    default:
        figure.model = oldWomenModels().at(0);
        figure.factor = 100.0f;
        figure.xAngle = MinusNinety;
        figure.clips = RandomOldWoman;
        break;
    }
    return figure;
}

// The calls multiply on the right, so a vertex is widened first, then turned about z, x and the
// vertical, then scaled and moved.
QMatrix4x4 WalkerFigures3D::matrixOf(const WalkerRecord& walker, const Figure& figure, float worldPerMetre)
{
    QMatrix4x4 matrix;
    // The plan's y is the world's z; a walker stands 4 cm above its surface.
    matrix.translate(QVector3D(float(walker.position.x()), float(walker.elevation + 0.04), float(walker.position.y())) *
                     worldPerMetre);
    matrix.scale(worldPerMetre * figure.factor);
    // The figures face +z: a heading of 0 (along the plan's x) turns them a quarter to +x.
    matrix.rotate(float(90.0 - degrees(double(walker.orientation.z()))), 0, 1, 0);
    matrix.rotate(angleOf(figure.xAngle, walker.orientation.y()), 1, 0, 0);
    matrix.rotate(angleOf(figure.zAngle, walker.orientation.x()), 0, 0, 1);
    // The divisor wins over the factor, and 0 means no fitting. A width of 0.7 m over 0.35 gives w
    // = 2; a width of 0.5 m times 4 also gives 2.
    const double w = figure.widthDivisor > 0  ? walker.width / figure.widthDivisor
                     : figure.widthFactor > 0 ? walker.width * figure.widthFactor
                                              : 0;
    // Applied last, so it stretches the figure along its own x and z whichever way it faces and
    // leaves its height alone. A w of 0 is skipped because it would flatten the figure.
    if (w > 0) {
        matrix.scale(float(w), 1, 1);
        matrix.scale(1, 1, float(w));
    }
    return matrix;
}

// At 5 km/h Men passes the rows up to 4 and stops at the one below 6: clip 4, divisor 10.
PersonClip WalkerFigures3D::clipOf(ClipTable table, double kmh, bool paused)
{
    // Rows in order, the first that holds; the last is the fastest clip. Clip numbers are the
    // animations' places in each family's files.
    static const QHash<int, QVector<Row>> tables = {
        {Men,
         {{0.2, {2, 20}},
          {1, {4, 50}},
          {2, {4, 30}},
          {3, {4, 20}},
          {4, {4, 15}},
          {6, {4, 10}},
          {8, {1, 20}},
          {INFINITY, {1, 10}}}},
        {Women,
         {{0.2, {1, 20}},
          {1, {2, 50}},
          {2, {2, 30}},
          {3, {2, 20}},
          {4, {2, 15}},
          {6, {2, 10}},
          {8, {0, 20}},
          {INFINITY, {0, 10}}}},
        {OldMen,
         {{0.4, {2, 20}}, {1, {4, 50}}, {2, {4, 30}}, {3, {4, 20}}, {4, {4, 15}}, {5, {4, 10}}, {INFINITY, {1, 30}}}},
        {Boys,
         {{0.2, {4, 20}},
          {1, {2, 50}},
          {2, {2, 30}},
          {3, {2, 20}},
          {4, {2, 15}},
          {5, {2, 10}},
          {6, {2, 30}},
          {8, {1, 20}},
          {INFINITY, {1, 10}}}},
        {RandomOldMan,
         {{0.2, {2, 20}}, {1, {4, 50}}, {2, {4, 30}}, {3, {4, 20}}, {4, {4, 15}}, {5, {4, 10}}, {INFINITY, {1, 30}}}},
        {RandomWoman,
         {{0.4, {1, 20}},
          {1, {2, 50}},
          {2, {2, 30}},
          {3, {2, 20}},
          {4, {2, 15}},
          {5, {2, 10}},
          {6, {2, 30}},
          {10, {0, 20}},
          {INFINITY, {0, 10}}}},
        {RandomBoy,
         {{0.2, {4, 20}},
          {1, {2, 50}},
          {2, {2, 30}},
          {3, {2, 20}},
          {4, {2, 15}},
          {5, {2, 10}},
          {6, {1, 30}},
          {10, {1, 20}},
          {INFINITY, {1, 10}}}},
        {RandomOldWoman,
         {{0.2, {1, 20}}, {1, {0, 50}}, {2, {0, 30}}, {3, {0, 20}}, {4, {0, 15}}, {5, {0, 10}}, {INFINITY, {0, 30}}}},
    };
    // The const hash returns a copy, which this reference keeps alive. A ClipTable value without
    // an entry would give an empty vector, on which first() and last() are not allowed, so a new
    // value needs its rows above.
    const QVector<Row>& rows = tables[table];
    if (paused) {
        // Standing; the old woman's divisor still follows her speed.
        if (table != RandomOldWoman)
            return rows.first().clip;
        // Passing false ends the recursion after one step. At 2.5 km/h the row is {0, 20}, and the
        // paused clip becomes {1, 20}.
        PersonClip clip = clipOf(table, kmh, false);
        clip.index = 1;
        return clip;
    }
    // The comparison is strict: exactly 3 km/h for Men skips the row of 3 and takes {4, 15}.
    for (const Row& row : rows)
        if (kmh < row.below)
            return row.clip;
    // Reached when no comparison holds, as with a speed that is infinite or not a number.
    return rows.last().clip;
}

PersonClip WalkerFigures3D::clipOf(const WalkerRecord& walker, const Figure& figure, bool paused)
{
    // Metres per second to km/h: 1.5 m/s becomes 5.4.
    const double kmh = double(walker.velocity.length()) * 3.6;
    PersonClip clip = clipOf(figure.clips, kmh, paused);
    if (figure.turns) {
        double turn = std::abs(degrees(walker.orientation.z()) - degrees(walker.velocityHeading));
        // Takes the shorter way round: headings of 170 and -170 differ by 340, which folds to 20.
        // This holds for headings at most a full turn apart.
        if (turn > 180)
            turn = 360 - turn;
        // Changes the clip alone; the divisor chosen by speed stays, and the test applies to a
        // paused walker as well.
        if (turn > 135)
            clip.index = 0;
    }
    return clip;
}

// Men, OldMen and RandomOldMan share the default, and so would a new table that gets no case of
// its own.
int WalkerFigures3D::bonesOf(ClipTable table)
{
    switch (table) {
    case Women:
    case RandomWoman:
        return 39;
    case Boys:
    case RandomBoy:
    case RandomOldWoman:
        return 30;
    default:
        return 28;
    }
}
