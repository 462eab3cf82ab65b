/*
 * Defines the lists that pair a column name with the double member holding its value. The header's
 * templates walk a list to build the insert and update statements and then to bind a record, so
 * one entry here reaches all three. The key columns are not listed, because the templates add
 * modelParamID and, where asked, NetId; bind leaves :NetId to the caller.
 */
#include "ModelParamColumns.h"

// The size is fixed by the declaration. With fewer entries than 14 the rest would be zero-filled,
// and bind would go through a null member pointer, so change both places together.
const ModelParamColumns::Column<ChangeLaneModelParam> ModelParamColumns::changeLane[14] = {
    {"headBeit0", &ChangeLaneModelParam::headBeit0},         {"headBeit1Coef", &ChangeLaneModelParam::headBeit1Coef},
    {"headBeit2Coef", &ChangeLaneModelParam::headBeit2Coef}, {"headBeit3Coef", &ChangeLaneModelParam::headBeit3Coef},
    {"headBeit4Coef", &ChangeLaneModelParam::headBeit4Coef}, {"headRandParam", &ChangeLaneModelParam::headRandParam},
    {"headDistParam", &ChangeLaneModelParam::headDistParam}, {"lagBeit0", &ChangeLaneModelParam::lagBeit0},
    {"lagBeit1Coef", &ChangeLaneModelParam::lagBeit1Coef},   {"lagBeit2Coef", &ChangeLaneModelParam::lagBeit2Coef},
    {"lagBeit3Coef", &ChangeLaneModelParam::lagBeit3Coef},   {"lagBeit4Coef", &ChangeLaneModelParam::lagBeit4Coef},
    {"lagRandParam", &ChangeLaneModelParam::lagRandParam},   {"lagDistParam", &ChangeLaneModelParam::lagDistParam},
};

const ModelParamColumns::Column<DriveFollowedModelParam> ModelParamColumns::follow[6] = {
    {"maxAcce", &DriveFollowedModelParam::maxAcce},
    {"safeTimeInterval", &DriveFollowedModelParam::safeTimeInterval},
    {"desireDece", &DriveFollowedModelParam::desireDece},
    {"spaceBetween", &DriveFollowedModelParam::spaceBetween},
    {"alfa", &DriveFollowedModelParam::alfa},
    {"beit", &DriveFollowedModelParam::beit},
};

// With withNet set, this list and a table T give "insert into T(NetId, modelParamID, hc, alpha)
// values(:NetId, :modelParamID, :hc, :alpha)".
const ModelParamColumns::Column<DriveFollowedModelParamOVM> ModelParamColumns::ovm[2] = {
    {"hc", &DriveFollowedModelParamOVM::hc},
    {"alpha", &DriveFollowedModelParamOVM::alpha},
};

const ModelParamColumns::Column<DriveFollowedModelParamWiedemann74> ModelParamColumns::wiedemann74[12] = {
    {"AXAdd", &DriveFollowedModelParamWiedemann74::AXAdd},
    {"AXMult", &DriveFollowedModelParamWiedemann74::AXMult},
    {"BXAdd", &DriveFollowedModelParamWiedemann74::BXAdd},
    {"BXMult", &DriveFollowedModelParamWiedemann74::BXMult},
    {"EXAdd", &DriveFollowedModelParamWiedemann74::EXAdd},
    {"EXMult", &DriveFollowedModelParamWiedemann74::EXMult},
    {"OPDVAdd", &DriveFollowedModelParamWiedemann74::OPDVAdd},
    {"OPDVMult", &DriveFollowedModelParamWiedemann74::OPDVMult},
    {"CX", &DriveFollowedModelParamWiedemann74::CX},
    {"BNULLMult", &DriveFollowedModelParamWiedemann74::BNULLMult},
    {"BMAXadd", &DriveFollowedModelParamWiedemann74::BMAXadd},
    {"BMINadd", &DriveFollowedModelParamWiedemann74::BMINadd},
};

// Names are per table: this list has "BNULLmult" where the wiedemann74 list has "BNULLMult", so
// entries cannot be copied across unchecked.
const ModelParamColumns::Column<DriveFollowedModelParamWiedemann99> ModelParamColumns::wiedemann99[10] = {
    {"CC0", &DriveFollowedModelParamWiedemann99::CC0},
    {"CC1", &DriveFollowedModelParamWiedemann99::CC1},
    {"CC2", &DriveFollowedModelParamWiedemann99::CC2},
    {"CC3", &DriveFollowedModelParamWiedemann99::CC3},
    {"CC4", &DriveFollowedModelParamWiedemann99::CC4},
    {"CC5", &DriveFollowedModelParamWiedemann99::CC5},
    {"CC6", &DriveFollowedModelParamWiedemann99::CC6},
    {"BNULLmult", &DriveFollowedModelParamWiedemann99::BNULLmult},
    {"BMAXadd", &DriveFollowedModelParamWiedemann99::BMAXadd},
    {"BMINadd", &DriveFollowedModelParamWiedemann99::BMINadd},
};
