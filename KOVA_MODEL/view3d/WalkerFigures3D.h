// How the built-in 3D view draws the walkers of the pedestrian model: which of the generated person
// figures a walker gets (a type code of 1 to 4 picks a family and a variant at random, any other
// code one of five figures at random; a walker keeps its pick for the view's life), the figure's
// pose matrix in world units and the animation clip of its speed. Owned by one MyopenglWidget;
// GUI thread only.
#pragma once
#include <QHash>
#include <QMatrix4x4>
#include <QString>
#include <functional>

#include "Frames3D.h"
#include "KovaModelGlobal.h"

// An animation clip of a walking figure and the divisor of its clock.
struct PersonClip
{
    int index = 0;
    int divisor = 1;
};

class KOVA_MODEL_EXPORT WalkerFigures3D
{
public:
    // The figure families' speed tables.
    enum ClipTable { Men, Women, OldMen, Boys, RandomOldMan, RandomWoman, RandomBoy, RandomOldWoman };
    // How an orientation angle reaches its rotation (degrees).
    enum Angle { AsStored, InDegrees, MinusNinetyMinus, MinusNinety };
    struct Figure
    {
        QString model;           // relative to the models folder
        float factor = 0.8f;     // model units to metres
        Angle xAngle = AsStored; // from the second orientation value
        Angle zAngle = AsStored; // from the first orientation value
        double widthDivisor = 0; // w = width / divisor; 0 for none
        double widthFactor = 0;  // w = width * factor; 0 for none
        ClipTable clips = Men;
        bool turns = false; // a sharp turn plays clip 0
    };

    // draw(n) answers an index from 0 to n - 1; by default a process-wide Mersenne Twister seeded
    // once from the system's random source.
    explicit WalkerFigures3D(std::function<int(int)> draw = {});

    // The figure of a walker; the first call for an id picks it, later ones answer the same.
    Figure figureOf(const WalkerRecord& walker);
    // The walker's model matrix: metres to world units by worldPerMetre.
    static QMatrix4x4 matrixOf(const WalkerRecord& walker, const Figure& figure, float worldPerMetre);
    // The clip and divisor of a figure at a speed (km/h); a paused run takes the first row.
    static PersonClip clipOf(ClipTable table, double kmh, bool paused);
    // The clip of the walker with its figure: clipOf, with the turn test of the turning figures.
    static PersonClip clipOf(const WalkerRecord& walker, const Figure& figure, bool paused);
    // Bone matrices to reserve for the figure's model.
    static int bonesOf(ClipTable table);

    // The five figure families in the order of their variants.
    static const QStringList& menModels();
    static const QStringList& womenModels();
    static const QStringList& oldMenModels();
    static const QStringList& boysModels();
    static const QStringList& oldWomenModels();

    void clear();

private:
    std::function<int(int)> mDraw;
    QHash<int, int> mVariants[4]; // by type code 1 to 4: pedestrian id -> variant index
    QHash<int, int> mRandomKinds; // pedestrian id -> index into the five random figures
};
