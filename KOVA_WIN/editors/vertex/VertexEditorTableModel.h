// The vertex table of the vertex editor: one row per vertex of the link (number, vertex id,
// elevation in metres). A plain item model; owned by the editor. GUI thread.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VertexEditorTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit VertexEditorTableModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}
};
