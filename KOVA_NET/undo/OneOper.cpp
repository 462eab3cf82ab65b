/*
 * Holds the entries of one undo step and frees them with it. An operation owns the entries on its
 * two lists, and each entry owns its saved copy through the deleter kept beside it. Destroying or
 * overwriting an operation therefore releases the entries and, through them, their copies.
 */
#include "OneOper.h"

#include <QSet>

#include <utility>

ModifiedItem::ModifiedItem(int type, long id, int operType, QPointF offset)
    : miType(type), mId(id), mOffset(offset), miOperType(operType)
{}

ModifiedItem::~ModifiedItem()
{
    setSavedCopy(nullptr, nullptr);
}

void ModifiedItem::setSavedCopy(void* copy, void (*deleter)(void*))
{
    // Setting the same pointer again must not free it, since it stays in use.
    if (mpData && mpDataDeleter && mpData != copy)
        mpDataDeleter(mpData);
    mpData = copy;
    mpDataDeleter = copy ? deleter : nullptr;
}

int OneOper::generId = 0;

OneOper::OneOper(QString name) : miId(++generId), msName(std::move(name)) {}

OneOper::OneOper(QString name, ModifiedItem* item) : OneOper(std::move(name))
{
    if (item)
        mlModifiedItem.append(item);
}

OneOper::OneOper(QString name, QList<ModifiedItem*> items) : OneOper(std::move(name))
{
    for (ModifiedItem* item : items)
        if (item)
            mlModifiedItem.append(item);
}

OneOper::~OneOper()
{
    deleteEntries();
}

// The id moves along instead of a new one being drawn, and the emptied source lists keep the
// entries from being deleted twice.
OneOper::OneOper(OneOper&& other) noexcept
    : miId(other.miId), mlModifiedItem(std::exchange(other.mlModifiedItem, {})),
      mlUndoneItem(std::exchange(other.mlUndoneItem, {})), msName(std::move(other.msName))
{}

OneOper& OneOper::operator=(OneOper&& other) noexcept
{
    if (this != &other) {
        deleteEntries();
        miId = other.miId;
        mlModifiedItem = std::exchange(other.mlModifiedItem, {});
        mlUndoneItem = std::exchange(other.mlUndoneItem, {});
        msName = std::move(other.msName);
    }
    return *this;
}

void OneOper::deleteEntries()
{
    // An entry may have been put on both lists by a careless writer: delete it once.
    QSet<ModifiedItem*> all;
    for (ModifiedItem* item : qAsConst(mlModifiedItem))
        all.insert(item);
    for (ModifiedItem* item : qAsConst(mlUndoneItem))
        all.insert(item);
    mlModifiedItem.clear();
    mlUndoneItem.clear();
    for (ModifiedItem* item : qAsConst(all))
        delete item;
}
