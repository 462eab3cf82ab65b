// Which window opens for an item the view asks to edit or to show: one entry per item class and
// purpose (editor or property window), each naming the view's request signal for that class and
// the opener that makes and shows the window. The main window fills one registry in one place
// (KOVAItemEditors.cpp) and connects it to its view once; the object search window and the
// window's remaining named slots open items through it too, so a new editor is one entry there.
// Owned by the main window; GUI thread only.
#pragma once
#include <QMetaMethod>
#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "GraphicsView.h"
#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT ItemEditorRegistry
{
    // The opener's type follows the request's, never the other way round.
    template <class Item> struct OpenerOf
    {
        using type = std::function<void(Item*)>;
    };

public:
    enum class Purpose { Editor, Properties };

    // Registers the opener of the item class for the purpose, reached from the view's request.
    // A second entry for the same class and purpose is refused (false) and the first one stays.
    template <class Item>
    bool add(Purpose purpose, void (GraphicsView::*request)(Item*), typename OpenerOf<Item>::type open)
    {
        if (find(purpose, typeid(Item*)) || !open || !request)
            return false;
        // One opener behind both paths, so an opener that keeps its window keeps one.
        auto opener = std::make_shared<typename OpenerOf<Item>::type>(std::move(open));
        Entry entry{purpose, std::type_index(typeid(Item*)), QMetaMethod::fromSignal(request),
                    [opener](void* item) { (*opener)(static_cast<Item*>(item)); },
                    [request, opener](GraphicsView* view, QObject* context) {
                        return QObject::connect(view, request, context, [opener](Item* item) { (*opener)(item); });
                    }};
        mEntries.push_back(std::move(entry));
        return true;
    }

    // Opens the window registered for the item's class (as the request's argument names it) and
    // the purpose; false when none is registered.
    template <class Item> bool open(Purpose purpose, Item* item) const
    {
        const Entry* entry = find(purpose, typeid(Item*));
        if (!entry)
            return false;
        entry->open(item);
        return true;
    }

    // Connects every entry's view request to its opener; the connections end with the context.
    void connectView(GraphicsView* view, QObject* context) const;

    // The view's request signals of the entries for the purpose, in registration order.
    std::vector<QMetaMethod> requests(Purpose purpose) const;

private:
    struct Entry
    {
        Purpose purpose;
        std::type_index item; // of the pointer type: the item classes may be incomplete here
        QMetaMethod request;
        std::function<void(void*)> open;
        std::function<QMetaObject::Connection(GraphicsView*, QObject*)> connect;
    };
    const Entry* find(Purpose purpose, const std::type_info& itemPointer) const;

    std::vector<Entry> mEntries;
};
