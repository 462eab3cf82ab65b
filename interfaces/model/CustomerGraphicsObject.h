// Base of the scene items that built-in models and plug-ins add to the network scene (through
// NetInterface::addCustomerItem) and that the network saves through insertRecord(). The scene owns the items;
// they are created and touched on the GUI thread. Subclasses implement boundingRect() and paint().
#pragma once

#include <QGraphicsObject>
#include <QString>
#include <QVariant>

#include "KovaInterfacesGlobal.h"

class QSqlDatabase;
class ISection;

class KOVA_INTERFACES_EXPORT CustomerGraphicsObject : public QGraphicsObject
{
    Q_OBJECT

public:
    // Item type of a plug-in item that does not choose its own: just below every built-in item code.
    static constexpr int DefaultItemType = 66536;

    explicit CustomerGraphicsObject(QGraphicsItem* parent = nullptr);
    ~CustomerGraphicsObject() override;

    virtual long long identification();
    virtual QString tableName();
    virtual double distToStartPoint(); // scene units along road()
    virtual double length();           // scene units
    virtual bool insertRecord(QSqlDatabase& db);
    virtual ISection* road();
    virtual void adjust();
    virtual void detect();
    virtual void clearSubItem();
    virtual void restoreData(void* pData, int size);

    int type() const override;

    // A font size fit for drawing: the given size, but never below 1.
    double calcFontSize(double size) const;

protected:
    QVariant extension(const QVariant& variant) const override;
};
