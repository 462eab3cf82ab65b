// The undo record of one editing step (OneOper) and its entries (ModifiedItem): which item, which
// record id, what happened to it, and what undo needs to take it back (a saved record copy for a
// change, an offset for a move). Written by the scene's removals, the vertex handles, the view's
// drags, the copy tools and the editors; played back newest entry first by the undo step. GUI thread
// only. Ownership is strict: a OneOper owns its entries (both lists), an entry owns its saved copy.
// The scene owns the OneOper records in its two operation lists and deletes them when it releases
// its history; deleting a record deletes its entries and their copies, once.
#pragma once
#include <QList>
#include <QPointF>
#include <QString>

#include <type_traits>

#include "KovaNetGlobal.h"

// One item touched by a step. Not copyable: it owns its saved copy.
class KOVA_NET_EXPORT ModifiedItem
{
public:
    // What happened to the item (miOperType). Relinked: a connector now leaves another link;
    // its saved copy is a long, the id of the link it left before (undo hands it back there).
    enum OperType { Removed = 0, Added = 1, Modified = 2, Moved = 3, Relinked = 4 };

    ModifiedItem() = default;
    // An entry without saved copy: type code, record id, what happened, offset (moves, scene pixels).
    ModifiedItem(int type, long id, int operType, QPointF offset = QPointF());
    ~ModifiedItem();
    ModifiedItem(const ModifiedItem&) = delete;
    ModifiedItem& operator=(const ModifiedItem&) = delete;

    // Hands over the copy of the record as it was before the change (a Link, a Connector, ...; for a
    // plug-in item whatever its restoreData expects). The entry deletes it as a T; a copy held
    // before is deleted first. Null clears the copy.
    template <typename T> void setSavedCopy(T* copy)
    {
        static_assert(!std::is_void<T>::value, "use the overload with a deleter for untyped data");
        setSavedCopy(static_cast<void*>(copy), [](void* p) { delete static_cast<T*>(p); });
    }
    // The same for data whose type only its owner knows: deleter frees it (null: never freed).
    // Handing over the copy already held changes only its deleter.
    void setSavedCopy(void* copy, void (*deleter)(void*));
    // The saved copy, or null.
    void* savedCopy() const { return mpData; }
    template <typename T> T* savedCopyAs() const { return static_cast<T*>(mpData); }

    int miType = 0;  // item type code (NetItemType; 65587 for routings)
    long mId = 0;    // record id (identification() of plug-in items)
    QPointF mOffset; // for a move: the displacement undo applies, scene pixels
    int miOperType = Removed;

private:
    void* mpData = nullptr;
    void (*mpDataDeleter)(void*) = nullptr;
};

class KOVA_NET_EXPORT OneOper
{
public:
    // Each constructor takes the next number (generId + 1).
    explicit OneOper(QString name);
    OneOper(QString name, ModifiedItem* item);
    OneOper(QString name, QList<ModifiedItem*> items);
    ~OneOper();
    // A record owns its entries: no copies. A move hands the entries over with the number.
    OneOper(const OneOper&) = delete;
    OneOper& operator=(const OneOper&) = delete;
    OneOper(OneOper&& other) noexcept;
    OneOper& operator=(OneOper&& other) noexcept;

    // The last number handed out; the scene sets it back to 0 for every new or reopened network.
    static int generId;

    int miId = 0;
    QList<ModifiedItem*> mlModifiedItem; // entries still to undo, in recording order (owned)
    QList<ModifiedItem*> mlUndoneItem;   // entries undone, in undo order (owned)
    QString msName;                      // the step's name as shown to the user

private:
    void deleteEntries();
};
