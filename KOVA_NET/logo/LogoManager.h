// The picture items of one road work zone's signs and broach markers: created, moved, shown,
// hidden and removed by name from the zone's LogoInfo records. A zone that has a view creates
// one, connects its logo signals to it (sigAdjustLogo to adjustImage, sigShowLogo to
// displayImage) and deletes it with itself. The scene holds the items; the manager takes them
// off the scene when it goes. GUI thread only; the zone's signals arrive as direct calls.
#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "KovaNetGlobal.h"
#include "LogoInfo.h"

class GLogoItem;

class KOVA_NET_EXPORT LogoManager : public QObject
{
    Q_OBJECT

public:
    LogoManager();
    // Every managed item leaves the scene (to its removed customer items).
    ~LogoManager() override;

    // The item of that name first made, or null.
    GLogoItem* findImageByName(const QString& name) const;
    // The first managed item of that name leaves the scene and the manager; unknown names do nothing.
    void removeImage(const QString& name);
    // The file name of a picture path without its 4-character extension (".svg").
    static QString extractLogoName(const QString& path);
    // The managed items still alive, in creation order.
    QList<GLogoItem*> logoItems() const;
    // Flags every managed item removed (hidden; the display switch leaves it hidden) or not
    // (shown again).
    void setRemoved(bool removed);

public slots:
    // Moves the items named by the records and creates (and adds to the scene) those not made
    // yet, as children of the sending zone on its section. Always true.
    bool adjustImage(QList<LogoInfo*> infos);
    // Shows or hides every managed item; an item flagged removed stays hidden.
    void displayImage(bool show);

private:
    // Takes the item off the scene without an undo record and off its zone: the scene's
    // removed items own it from then on.
    static void takeOffScene(GLogoItem* item);

    // The items made here, in creation order. The scene may delete an item first (its release
    // deletes the plug-in items before the zones), so each pointer forgets a deleted item.
    QList<QPointer<GLogoItem>> mlLogoItem;
};
