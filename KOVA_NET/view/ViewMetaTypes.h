// Meta types of the item pointers that the view's signals carry, so that queued connections and
// signal recorders can hold them. The view registers them when it is built; include this header
// to read such an argument back from a QVariant. The items are QObjects without meta-object data of
// their own, so read them from a QVariant through constData(), not value<T>().
#pragma once
#include <QGraphicsItem>
#include <QList>
#include <QMetaType>

#include "CustomerGraphicsObject.h"
#include "GConnector.h"
#include "GDecisionPoint.h"
#include "GLink.h"
#include "GVertex.h"
#include "IVehicle.h"

Q_DECLARE_METATYPE(GLink*)
Q_DECLARE_METATYPE(GConnector*)
Q_DECLARE_METATYPE(GDecisionPoint*)
Q_DECLARE_METATYPE(GVertex*)
Q_DECLARE_METATYPE(IVehicle*)
Q_DECLARE_METATYPE(Qt::Modifier)
