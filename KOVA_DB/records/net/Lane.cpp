/*
 * Sets up a lane's defaults, merges value records into it and manages its list of guide arrows.
 */
#include "Lane.h"

#include "GuideArrow.h"
#include "SpecialWords.h"

Lane::Lane()
{
    width = 3.5;
    expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
    actionType = gSpecialWords.getWord(QStringLiteral("机动车道"));
}

Lane::~Lane()
{
    qDeleteAll(mlGuideArrow);
}

Lane& Lane::operator=(const _Lane& value)
{
    // Zero or negative means not given: a value record with width 0 leaves the default 3.5 in
    // place.
    if (value.serialNumber > 0)
        serialNumber = value.serialNumber;
    if (value.width > 0)
        width = value.width;
    if (!value.expectTravelDirection.isEmpty())
        expectTravelDirection = value.expectTravelDirection;
    if (!value.actionType.isEmpty())
        actionType = value.actionType;
    return *this;
}

void Lane::removeGuideArrow(long id)
{
    for (GuideArrow* arrow : qAsConst(mlGuideArrow)) {
        if (arrow && arrow->guideArrowID == id) {
            // removeAll changes the list being iterated, so the loop must end here.
            mlGuideArrow.removeAll(arrow);
            return;
        }
    }
}
