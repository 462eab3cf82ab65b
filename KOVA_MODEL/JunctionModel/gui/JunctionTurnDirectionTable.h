// The table of a junction's turns in the junction editor: the model (id, running number, entry and
// exit link, direction, turn type) and the delegate that edits the direction and the turn type
// with a choice of their texts. GUI thread only.
#pragma once
#include <QMap>
#include <QSharedPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

#include "KovaModelGlobal.h"

class GJunction;
struct TurnInfo;

class KOVA_MODEL_EXPORT JunctionTurnDirectionTableModel : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit JunctionTurnDirectionTableModel(QObject* parent = nullptr);
    // One row per turn with links, in ascending turn id; the direction and turn type only for a
    // name longer than two characters.
    void fillTurns(const QMap<int, QSharedPointer<TurnInfo>>& turns);

private:
    void setHeaders();
};

class KOVA_MODEL_EXPORT JunctionTurnDirectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit JunctionTurnDirectionDelegate(QObject* parent = nullptr);
    void setJunction(GJunction* junction) { mpJunction = junction; }

    // Column 4: the eight directions; column 5: the four turn types; no editor elsewhere. Before a
    // junction is set every cell gets a line editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    GJunction* mpJunction = nullptr;
};
