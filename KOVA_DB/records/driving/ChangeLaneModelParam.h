// Gap-acceptance parameters of one kind of lane change: type 1 forced, type 2
// pressing, type 3 the driving logic's third kind. "head" parameters judge the gap to
// the new leader, "lag" parameters the gap to the new follower. Plain value; a network's
// list is part of its driver-model settings (DrivingModelSettings); getParam looks types up.
#pragma once
#include <QList>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT ChangeLaneModelParam
{
public:
    // The built-in defaults of the type; any unknown type holds only its key.
    explicit ChangeLaneModelParam(long type = 1);

    // First element of the list with that type, else the built-in defaults of the type.
    static ChangeLaneModelParam getParam(const QList<ChangeLaneModelParam>& params, long type);

    int modelParamID = 0;
    double headBeit0 = 0;     // leader side: minimum gap, m
    double headBeit1Coef = 0; // leader side: speed coefficients, per km/h
    double headBeit2Coef = 0;
    double headBeit3Coef = 0;
    double headBeit4Coef = 0;
    double headRandParam = 0; // leader side: random term, m
    double headDistParam = 0; // leader side: remaining-distance factor, 1/m²
    double lagBeit0 = 0;      // follower side: minimum gap, m
    double lagBeit1Coef = 0;
    double lagBeit2Coef = 0;
    double lagBeit3Coef = 0;
    double lagBeit4Coef = 0;
    double lagRandParam = 0;
    double lagDistParam = 0;
};
