#include "ItemEditorRegistry.h"

void ItemEditorRegistry::connectView(GraphicsView* view, QObject* context) const
{
    if (!view || !context)
        return;
    for (const Entry& entry : mEntries)
        entry.connect(view, context);
}

std::vector<QMetaMethod> ItemEditorRegistry::requests(Purpose purpose) const
{
    std::vector<QMetaMethod> out;
    for (const Entry& entry : mEntries) {
        if (entry.purpose == purpose)
            out.push_back(entry.request);
    }
    return out;
}

const ItemEditorRegistry::Entry* ItemEditorRegistry::find(Purpose purpose, const std::type_info& itemPointer) const
{
    for (const Entry& entry : mEntries) {
        if (entry.purpose == purpose && entry.item == std::type_index(itemPointer))
            return &entry;
    }
    return nullptr;
}
