// Types of the built-in models. The enumerator keys double as the entries of the
// configuration list "__models_actived", so the names are part of the stored interface.
#pragma once

#include <QObject>
#include <QString>

#include "KovaInterfacesGlobal.h"

// A QObject carrying the enumeration (registered with the meta-object system, so its keys can be
// looked up by name); it declares no signals, slots or properties of its own.
class KOVA_INTERFACES_EXPORT ModelTypes : public QObject
{
    Q_OBJECT
public:
    // Made without a parent.
    ModelTypes();

    enum ModelType {
        toolsModel = 0,
        interactionModel = 1,
        tollStation = 2,
        pedestrianModel = 3,
        roadWorkZoneModel = 4,
        emissionsModel = 5,
        junctionModel = 6,
        generalStatisticsModel = 7,
        parkingGarage = 8,
        kova3DModel = 9
    };
    Q_ENUM(ModelType)

    // The enumerator's key ("toolsModel" for 0 ...); empty for a value that is no enumerator.
    static QString modelTypeToString(ModelTypes::ModelType type);
};
