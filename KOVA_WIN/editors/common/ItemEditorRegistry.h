// Which window opens for an item the view asks to edit or to show: one opener per item kind
// (QGraphicsItem::type()) and purpose (editor or property window). The view sends every request
// with the item itself (GraphicsView::forItemEditor, forItemProperties) and knows no editor; the
// main window fills one registry in one place (KOVAItemEditors.cpp) and connects it to its view
// once; the object search window opens items through it too, so a new editor is one entry there.
// Owned by the main window; GUI thread only.
#pragma once
#include <QGraphicsItem>
#include <QObject>

#include <functional>
#include <vector>

#include "KovaWinGlobal.h"

class GraphicsView;

class KOVA_WIN_EXPORT ItemEditorRegistry
{
    // The opener's type follows the item class given, never the other way round.
    template <class Item> struct OpenerOf
    {
        using type = std::function<void(Item*)>;
    };

public:
    enum class Purpose { Editor, Properties };
    using Opener = std::function<void(QGraphicsItem*)>;

    // Registers the opener of the items of these kinds for the purpose. Refused (false, nothing
    // registered) without a kind or an opener, or when one of the kinds has an opener for the
    // purpose already (the first one stays).
    bool add(Purpose purpose, std::vector<int> kinds, Opener open);
    // The same for the one kind of an item class: the opener receives the item as that class.
    template <class Item> bool add(Purpose purpose, int kind, typename OpenerOf<Item>::type open)
    {
        if (!open)
            return false;
        return add(purpose, {kind}, [open = std::move(open)](QGraphicsItem* item) { open(static_cast<Item*>(item)); });
    }

    // Opens the window registered for the item's kind and the purpose; false for null or when
    // none is registered.
    bool open(Purpose purpose, QGraphicsItem* item) const;
    // Connects the view's two requests to open; the connections end with the context.
    void connectView(GraphicsView* view, QObject* context) const;

    // The kinds with an opener for the purpose, in registration order.
    std::vector<int> kinds(Purpose purpose) const;

private:
    struct Entry
    {
        Purpose purpose;
        std::vector<int> kinds;
        Opener open;
    };
    const Entry* find(Purpose purpose, int kind) const;

    std::vector<Entry> mEntries;
};
