/*
 * Maps a purpose and an item type number to the function that opens the matching editor.
 * connectView ties a view's two request signals to open, which looks up the item's type() through
 * find; a null item or an unregistered type opens nothing.
 */
#include "ItemEditorRegistry.h"

#include <algorithm>

#include "GraphicsView.h"

bool ItemEditorRegistry::add(Purpose purpose, std::vector<int> kinds, Opener open)
{
    if (kinds.empty() || !open)
        return false;
    // The kinds are checked before anything is stored, so a refused call leaves the registry as it
    // was and find has at most one entry to match.
    for (int kind : kinds) {
        if (find(purpose, kind))
            return false;
    }
    mEntries.push_back(Entry{purpose, std::move(kinds), std::move(open)});
    return true;
}

bool ItemEditorRegistry::open(Purpose purpose, QGraphicsItem* item) const
{
    const Entry* entry = item ? find(purpose, item->type()) : nullptr;
    if (!entry)
        return false;
    entry->open(item);
    return true;
}

void ItemEditorRegistry::connectView(GraphicsView* view, QObject* context) const
{
    if (!view || !context)
        return;
    // The lambdas hold this registry by pointer, so it must outlive the view or the context.
    QObject::connect(view, &GraphicsView::forItemEditor, context,
                     [this](QGraphicsItem* item) { open(Purpose::Editor, item); });
    QObject::connect(view, &GraphicsView::forItemProperties, context,
                     [this](QGraphicsItem* item) { open(Purpose::Properties, item); });
}

std::vector<int> ItemEditorRegistry::kinds(Purpose purpose) const
{
    std::vector<int> out;
    for (const Entry& entry : mEntries) {
        if (entry.purpose == purpose)
            out.insert(out.end(), entry.kinds.begin(), entry.kinds.end());
    }
    return out;
}

const ItemEditorRegistry::Entry* ItemEditorRegistry::find(Purpose purpose, int kind) const
{
    for (const Entry& entry : mEntries) {
        if (entry.purpose == purpose && std::find(entry.kinds.begin(), entry.kinds.end(), kind) != entry.kinds.end())
            return &entry;
    }
    return nullptr;
}
