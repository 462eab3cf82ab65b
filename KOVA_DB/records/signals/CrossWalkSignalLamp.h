// The signal lamp of a pedestrian crosswalk (table CrossWalkTrafficLight). It owns
// none of its phases. The position and facing direction are stored as 16-byte blobs
// (two big-endian doubles each).
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector2D>

#include "KovaDbGlobal.h"

class SignalPhase;

class KOVA_DB_EXPORT CrossWalkSignalLamp : public QObject
{
    Q_OBJECT
public:
    explicit CrossWalkSignalLamp(QObject* parent = nullptr);
    ~CrossWalkSignalLamp() override;

    // Column forms of pos and direction; readers return false (value left at zero) on
    // short or damaged data.
    QByteArray posToBlob() const;
    bool posFromBlob(const QByteArray& blob);
    QByteArray directionToBlob() const;
    bool directionFromBlob(const QByteArray& blob);

    long id = 0; // column crossWalkTrafficLightId
    QString name;
    QList<SignalPhase*> phases;         // column signalPhaseIDs
    SignalPhase* signalPhase = nullptr; // column signalPhaseId, -1 when null
    int trafficLightId = 0;
    long crossWalkId = 0; // the crosswalk that holds the lamp
    QPointF pos;          // scene px
    QVector2D direction;  // the way the lamp faces
};
