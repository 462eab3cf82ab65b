// Script adaptor of the network callbacks: every callback with out-parameters copies them
// into value boxes, calls the matching ref_ operation (which a script overrides) and copies
// the boxes back. Owned by the script plug-in; called on the GUI thread.
#pragma once

#include "CustomerNet.h"
#include "KovaInterfacesGlobal.h"
#include "ScriptValueBoxes.h"

class KOVA_INTERFACES_EXPORT PyCustomerNet : public CustomerNet
{
public:
    PyCustomerNet() = default;
    ~PyCustomerNet() override;

    bool netFileSuffix(QString& suffix) override;
    bool removeItemFromScene(CustomerGraphicsObject* pItem) override;
    bool curvaturePrecision(int itemType, long itemId, qreal& extend1, qreal& extend2, qreal& precision) override;
    bool curvatureMinDist(int itemType, long itemId, qreal& minDist) override;
    // Drawing callbacks of a script plug-in stay off unless the script turns them on.
    bool isPermitForCustDraw() override;
    void labelNameAndFont(int itemType, long itemId, int& outPropName, qreal& outFontSize) override;
    bool isDrawLaneCenterLine(long laneId) override;

    virtual bool ref_netFileSuffix(objstring& ref_suffix);
    virtual bool ref_curvaturePrecision(int itemType, long itemId, objreal& ref_extend1, objreal& ref_extend2,
                                        objreal& ref_precision);
    virtual bool ref_curvatureMinDist(int itemType, long itemId, objreal& ref_minDist);
    virtual void ref_labelNameAndFont(int itemType, long itemId, objint& ref_outPropName, objreal& ref_outFontSize);
};
