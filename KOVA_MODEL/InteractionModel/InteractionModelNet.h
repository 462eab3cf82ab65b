// Network part of the interaction model: loads the interaction parameters after each network
// load and stores them when it goes, and draws the lane connectors the conflict-rule editor has
// given a colour. Owned by InteractionModel; GUI thread.
#pragma once
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QSharedPointer>

#include "IModelNet.h"
#include "KovaModelGlobal.h"

class InteractionModelParameterProvider;

class KOVA_MODEL_EXPORT InteractionModelNet : public QObject, public IModelNet
{
    Q_OBJECT
public:
    // (from-lane id, to-lane id) of a lane connector -> its drawing colour.
    using ConnectorColors = QHash<QPair<long, long>, QColor>;

    explicit InteractionModelNet(QSharedPointer<InteractionModelParameterProvider> provider);
    // Stores the parameters (unless the stored ones could not be read: they are kept).
    ~InteractionModelNet() override;

    void afterLoadNet() override;
    // Draws a coloured lane connector as a one-metre line with a two-metre arrow head at its end;
    // false (nothing drawn) for lanes and for connectors without a colour or a scene item.
    bool paintLaneObject(ILaneObject* pILaneObj, QPainter* painter) override;

    const ConnectorColors& laneConnectorColors() const { return mhLaneConnectorColors; }

public slots:
    void onLaneConnectorColorRequireChanged(const QHash<QPair<long, long>, QColor>& colors);

private:
    QSharedPointer<InteractionModelParameterProvider> mpProvider;
    ConnectorColors mhLaneConnectorColors;
};
