// The item a tools editor (text or picture) works on. A new item belongs to the editor until it
// is saved, when it enters the scene as a customer item; an existing one stays the scene's all
// along and is only let go. GUI thread only.
#pragma once
#include "GraphicsScene.h"

namespace toolseditors {

template <typename Item> class EditedItem
{
public:
    EditedItem() = default;
    EditedItem(const EditedItem&) = delete;
    EditedItem& operator=(const EditedItem&) = delete;
    ~EditedItem() { discard(); }

    // Edits item from now on; a different item that was new and never saved goes first.
    void take(Item* item, bool isNew)
    {
        if (mpItem != item)
            discard();
        mpItem = item;
        mbNew = isNew;
    }
    // A new item goes; an existing one is let go as it is.
    void discard()
    {
        if (mbNew)
            delete mpItem;
        release();
    }
    // The edit is saved: a new item enters the scene (without one it has nowhere to go and is
    // deleted). Nothing is edited afterwards.
    void commit()
    {
        if (mbNew && mpItem && gpScene) {
            gpScene->addCustomerItem(mpItem);
            release();
        }
        discard();
    }
    // Nothing is edited any more; the item is left where it is.
    void release()
    {
        mpItem = nullptr;
        mbNew = false;
    }

    Item* get() const { return mpItem; }
    bool isNew() const { return mbNew; }

private:
    Item* mpItem = nullptr; // owned while new
    bool mbNew = false;
};

} // namespace toolseditors
