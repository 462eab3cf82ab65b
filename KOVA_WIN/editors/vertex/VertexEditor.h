// The vertex editor: the elevations of every vertex of one link in a table, and whether they
// are the user's or computed. Opened on a vertex item (the whole link of it is edited); a save
// writes the link's records and items at once. Made once by the main window without parent and
// kept until release; owns its table model. GUI thread. Units: records scene pixels, the table
// metres.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GVertex;
class QCheckBox;
class QModelIndex;
class QTableView;
class VertexEditorItemDelegate;
class VertexEditorTableModel;

class KOVA_WIN_EXPORT VertexEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit VertexEditor(QWidget* parent = nullptr);
    ~VertexEditor() override;

    void openEditorWindow(GVertex* vertex);
    GVertex* currentVertex() const { return mpVertex; }
    VertexEditorTableModel* tableModel() const { return mpModel; }

public slots:
    void save();
    void closeWindow();
    void doClickTable(const QModelIndex& index);

private:
    GVertex* mpVertex = nullptr; // not owned
    VertexEditorTableModel* mpModel = nullptr;
    VertexEditorItemDelegate* mpDelegate = nullptr;
    QCheckBox* boxDiyZ = nullptr;
    QWidget* mpTableContainer = nullptr;
    QTableView* tvLinkVertexsZ = nullptr;
};
