// Small records of the caution checks: a link or connector with the connector area it leads
// into (and whether that area is signal-controlled), and a V2X configuration entry. Plain
// values, filled before a run and read by the kernel threads.
#pragma once
#include <QString>

#include "KovaSimuGlobal.h"

class IConnectorArea;

struct KOVA_SIMU_EXPORT ConnAreaWithSignalContral
{
    ConnAreaWithSignalContral() = default;
    // The text is the area's id in decimal, empty for a null area.
    ConnAreaWithSignalContral(IConnectorArea* area, bool signalControlled);

    IConnectorArea* mpConnectorArea = nullptr;
    bool mbSignalControlled = false;
    QString mAreaId;
};

struct KOVA_SIMU_EXPORT LinkWithCross
{
    LinkWithCross() = default;
    LinkWithCross(long linkId, const ConnAreaWithSignalContral& area)
        : mLinkId(linkId), mbSignalControlled(area.mbSignalControlled), mpConnectorArea(area.mpConnectorArea),
          mAreaId(area.mAreaId)
    {}

    long mLinkId = 0;
    bool mbSignalControlled = false;
    IConnectorArea* mpConnectorArea = nullptr;
    bool mbExtra = false;
    QString mAreaId;
};

struct KOVA_SIMU_EXPORT ConnectorWithArea
{
    ConnectorWithArea() = default;
    ConnectorWithArea(long connectorId, const ConnAreaWithSignalContral& area)
        : mConnectorId(connectorId), mpConnectorArea(area.mpConnectorArea), mbSignalControlled(area.mbSignalControlled),
          mAreaId(area.mAreaId)
    {}

    long mConnectorId = 0;
    IConnectorArea* mpConnectorArea = nullptr;
    bool mbSignalControlled = false;
    QString mAreaId;
};

struct KOVA_SIMU_EXPORT V2xConfig
{
    V2xConfig() = default;
    V2xConfig(long id, const QString& text1, const QString& text2, const QString& text3)
        : mId(id), mText1(text1), mText2(text2), mText3(text3)
    {}

    long mId = 0;
    QString mText1, mText2, mText3;
};
