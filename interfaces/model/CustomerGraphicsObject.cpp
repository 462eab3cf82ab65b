/*
 * Supplies neutral defaults for scene items and keeps the run's visibility flag in step with the
 * toolkit. A change made directly on the item reaches the flag in itemChange; one announced by
 * beginShownChange sets it at once and holds it until endShownChange brings the pending count back
 * to 0.
 */
#include "CustomerGraphicsObject.h"

CustomerGraphicsObject::CustomerGraphicsObject(QGraphicsItem* parent) : QGraphicsObject(parent) {}

CustomerGraphicsObject::~CustomerGraphicsObject() = default;

long long CustomerGraphicsObject::identification()
{
    return -1;
}

QString CustomerGraphicsObject::tableName()
{
    return QString();
}

double CustomerGraphicsObject::distToStartPoint()
{
    return 0;
}

double CustomerGraphicsObject::length()
{
    return 0;
}

bool CustomerGraphicsObject::insertRecord(QSqlDatabase&)
{
    // Reports success although nothing is written.
    return true;
}

ISection* CustomerGraphicsObject::road()
{
    return nullptr;
}

void CustomerGraphicsObject::adjust() {}

void CustomerGraphicsObject::detect() {}

void CustomerGraphicsObject::clearSubItem() {}

void CustomerGraphicsObject::restoreData(void*, int) {}

int CustomerGraphicsObject::type() const
{
    return DefaultItemType;
}

double CustomerGraphicsObject::calcFontSize(double size) const
{
    // For example, 0.4 becomes 1 and 12 stays 12.
    return size < 1 ? 1 : size;
}

QVariant CustomerGraphicsObject::extension(const QVariant&) const
{
    return QVariant();
}

QVariant CustomerGraphicsObject::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // With a show and then a hide pending, applying the show finds the count above 0, so the flag
    // keeps the later false.
    if (change == ItemVisibleHasChanged && mPendingShownChanges.load(std::memory_order_acquire) == 0)
        mbShownForRun.store(value.toBool(), std::memory_order_release);
    return QGraphicsObject::itemChange(change, value);
}
