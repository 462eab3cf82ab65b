/*
 * Keeps one zone's sign pictures in step with its records, matching them by name. adjustImage
 * updates an item it finds and otherwise creates one and hands it to the scene. The list holds
 * guarded pointers, and the other methods go through logoItems(), which skips deleted items.
 */
#include "LogoManager.h"

#include "GLogoItem.h"
#include "GraphicsScene.h"
#include <spdlog/spdlog.h>

LogoManager::LogoManager() = default;

LogoManager::~LogoManager()
{
    for (GLogoItem* item : logoItems())
        takeOffScene(item);
    mlLogoItem.clear();
}

void LogoManager::takeOffScene(GLogoItem* item)
{
    // An item the scene does not list, such as one already taken off, is left untouched and keeps
    // its parent.
    if (!gpScene || !item || !gpScene->mlCustomerItem.contains(item))
        return;
    gpScene->removeCustomerItem(item, nullptr, false);
    // A picture left as a child would die with its zone while the removed list still holds it.
    item->setParentItem(nullptr);
}

QList<GLogoItem*> LogoManager::logoItems() const
{
    QList<GLogoItem*> alive;
    for (const QPointer<GLogoItem>& item : mlLogoItem)
        if (item)
            alive.append(item.data());
    return alive;
}

GLogoItem* LogoManager::findImageByName(const QString& name) const
{
    for (GLogoItem* item : logoItems())
        if (item->mName == name)
            return item;
    return nullptr;
}

void LogoManager::removeImage(const QString& name)
{
    GLogoItem* item = findImageByName(name);
    if (!item)
        return;
    takeOffScene(item);
    mlLogoItem.removeOne(item);
}

void LogoManager::setRemoved(bool removed)
{
    for (GLogoItem* item : logoItems()) {
        item->mbRemoved = removed;
        item->setVisible(!removed);
    }
}

QString LogoManager::extractLogoName(const QString& path)
{
    // A path without a slash gives -1 + 1 = 0, the whole text. ":/a/fence_2.svg" gives "fence_2";
    // a longer extension such as ".jpeg" would leave "fence_2.", which is no type key.
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return file.left(file.size() - 4);
}

bool LogoManager::adjustImage(QList<LogoInfo*> infos)
{
    // The zone sends its sign records; called directly it has no zone.
    auto* zone = qobject_cast<CustomerGraphicsObject*>(sender());
    ISection* section = zone ? zone->road() : nullptr;
    for (const LogoInfo* info : infos) {
        if (!info)
            continue;
        const GLogoItem::LogoItemType logoType = GLogoItem::stringToLogoItemType(extractLogoName(info->picture));
        // Each new item is appended before the next record is looked up, so a repeated name
        // updates the item just made. Items whose names are absent from the records stay;
        // removeImage takes them away.
        if (GLogoItem* item = findImageByName(info->name)) {
            item->updateImage(info->topLeft, info->bottomRight, info->angle, info->picture);
            item->mLogoType = logoType;
            item->mHeight = info->height;
            item->mSlope = info->slope;
            spdlog::debug("logo items managed: {}", mlLogoItem.size());
            continue;
        }
        auto* item = new GLogoItem(info->picture, info->topLeft, info->bottomRight, info->angle, section);
        // The constructor stores the angle without setting the transform itself.
        item->setRotationAngle(info->angle);
        item->setParentItem(zone);
        item->mName = info->name;
        item->mLogoType = logoType;
        if (gpScene)
            gpScene->addCustomerItem(item);
        item->mpSection = section;
        item->mpOwner = zone;
        item->mHeight = info->height;
        item->mSlope = info->slope;
        mlLogoItem.append(item);
    }
    return true;
}

void LogoManager::displayImage(bool show)
{
    // The flag from setRemoved wins: show = true on a removed item still gives false.
    for (GLogoItem* item : logoItems())
        item->setVisible(show && !item->mbRemoved);
}
