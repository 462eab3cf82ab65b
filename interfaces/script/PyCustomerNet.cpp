/*
 * Lets a script answer the network callbacks, with C++ defaults for whatever it leaves alone.
 * Where a ref_ virtual returns a bool, the public method returns that bool after the boxes have
 * gone back. The ref_ bodies here touch no box, so a caller's variables keep their values.
 * Callbacks without out-parameters answer with a constant instead and have no ref_ step.
 */
#include "PyCustomerNet.h"

#include "KovaScriptHooks.h"

PyCustomerNet::~PyCustomerNet()
{
    // Runs before the base destructor, while the CustomerNet part of the object still exists.
    KovaScriptHooks::objectGone(this);
}

bool PyCustomerNet::netFileSuffix(QString& suffix)
{
    objstring box(suffix);
    const bool result = ref_netFileSuffix(box);
    suffix = box.value;
    return result;
}

bool PyCustomerNet::removeItemFromScene(CustomerGraphicsObject* pItem)
{
    Q_UNUSED(pItem)
    return false;
}

bool PyCustomerNet::curvaturePrecision(int itemType, long itemId, qreal& extend1, qreal& extend2, qreal& precision)
{
    objreal box1(extend1);
    objreal box2(extend2);
    objreal boxPrecision(precision);
    const bool result = ref_curvaturePrecision(itemType, itemId, box1, box2, boxPrecision);
    // Written back even when result is false: a script that stores 5 in the first box and returns
    // false still leaves extend1 at 5.
    extend1 = box1.value;
    extend2 = box2.value;
    precision = boxPrecision.value;
    return result;
}

bool PyCustomerNet::curvatureMinDist(int itemType, long itemId, qreal& minDist)
{
    objreal box(minDist);
    const bool result = ref_curvatureMinDist(itemType, itemId, box);
    minDist = box.value;
    return result;
}

bool PyCustomerNet::isPermitForCustDraw()
{
    return false;
}

void PyCustomerNet::labelNameAndFont(int itemType, long itemId, int& outPropName, qreal& outFontSize)
{
    objint boxName(outPropName);
    objreal boxSize(outFontSize);
    ref_labelNameAndFont(itemType, itemId, boxName, boxSize);
    outPropName = boxName.value;
    outFontSize = boxSize.value;
}

// True for any laneId, while the other bool defaults here are false.
bool PyCustomerNet::isDrawLaneCenterLine(long laneId)
{
    Q_UNUSED(laneId)
    return true;
}

bool PyCustomerNet::ref_netFileSuffix(objstring& ref_suffix)
{
    Q_UNUSED(ref_suffix)
    return false;
}

bool PyCustomerNet::ref_curvaturePrecision(int itemType, long itemId, objreal& ref_extend1, objreal& ref_extend2,
                                           objreal& ref_precision)
{
    Q_UNUSED(itemType)
    Q_UNUSED(itemId)
    Q_UNUSED(ref_extend1)
    Q_UNUSED(ref_extend2)
    Q_UNUSED(ref_precision)
    return false;
}

bool PyCustomerNet::ref_curvatureMinDist(int itemType, long itemId, objreal& ref_minDist)
{
    Q_UNUSED(itemType)
    Q_UNUSED(itemId)
    Q_UNUSED(ref_minDist)
    return false;
}

void PyCustomerNet::ref_labelNameAndFont(int itemType, long itemId, objint& ref_outPropName, objreal& ref_outFontSize)
{
    Q_UNUSED(itemType)
    Q_UNUSED(itemId)
    Q_UNUSED(ref_outPropName)
    Q_UNUSED(ref_outFontSize)
}
