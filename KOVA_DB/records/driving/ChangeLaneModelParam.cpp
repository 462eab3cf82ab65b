/*
 * Fills a lane-change parameter set from a built-in table, chosen by type, and looks a type up in
 * a network's list, building the set from that same table when the list has no entry for it.
 */
#include "ChangeLaneModelParam.h"

ChangeLaneModelParam::ChangeLaneModelParam(long type) : modelParamID(static_cast<int>(type))
{
    // Columns: head β0..β4, ε, distance factor, then the same for the lag side.
    struct Row
    {
        double v[14];
    };
    static const Row defaults[3] = {
        {{1.0, 0.2, 0.35, 0.25, 0.0, 1.0, 0.008, 1.5, 0.15, 0.45, 0.3, 0.0, 1.5, 0.008}},
        {{1.0, 0.15, 0.3, 0.2, 0.1, 1.0, 0.008, 1.5, 0.1, 0.35, 0.25, 0.1, 1.5, 0.008}},
        {{0.5, 0.1, 0.25, 0.15, 0.05, 0.5, 0.008, 1.0, 0.5, 0.3, 0.2, 0.05, 1.0, 0.008}},
    };
    // An unknown type keeps its key with all coefficients at zero; the check also keeps the row
    // index within 0 to 2.
    if (type < 1 || type > 3)
        return;
    // Type 2 reads row 1: headBeit0 becomes 1.0 and lagBeit0, from v[7], 1.5.
    const double* v = defaults[type - 1].v;
    headBeit0 = v[0];
    headBeit1Coef = v[1];
    headBeit2Coef = v[2];
    headBeit3Coef = v[3];
    headBeit4Coef = v[4];
    headRandParam = v[5];
    headDistParam = v[6];
    lagBeit0 = v[7];
    lagBeit1Coef = v[8];
    lagBeit2Coef = v[9];
    lagBeit3Coef = v[10];
    lagBeit4Coef = v[11];
    lagRandParam = v[12];
    lagDistParam = v[13];
}

ChangeLaneModelParam ChangeLaneModelParam::getParam(const QList<ChangeLaneModelParam>& params, long type)
{
    // With duplicate types, the earliest entry wins.
    for (const ChangeLaneModelParam& p : qAsConst(params)) {
        if (p.modelParamID == type)
            return p;
    }
    return ChangeLaneModelParam(type);
}
