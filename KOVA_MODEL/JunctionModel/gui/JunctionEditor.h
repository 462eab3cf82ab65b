// The junction dialog: a junction's id and name, the links and connectors it holds and its turns,
// which the user renames, removes or re-types. It changes the junction in memory; the area tool
// stores a confirmed junction (sendInsertJunction, sendUpdateJunction). One instance without
// parent, owned by the area tool; GUI thread only.
#pragma once
#include <QHash>
#include <QSharedPointer>
#include <QWidget>

#include "KovaModelGlobal.h"

class GJunction;
class JunctionTurnDirectionDelegate;
class JunctionTurnDirectionTableModel;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class KOVA_MODEL_EXPORT JunctionEditor : public QWidget
{
    Q_OBJECT
public:
    explicit JunctionEditor(QWidget* parent = nullptr);
    ~JunctionEditor() override;

    // Opens the dialog on the junction (nothing for null); isNew: just drawn, not stored yet.
    void editJunction(GJunction* junction, bool isNew);

    // Lets go of the junction (the area tool is about to delete it).
    void forgetJunction() { mpJunction = nullptr; }

    QStandardItemModel* objectModel() const;
    JunctionTurnDirectionTableModel* turnModel() const;

signals:
    void sendCancle(bool isNew);
    void sendInsertJunction();
    void sendUpdateJunction();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillObjects();
    void fillTurns();
    void onObjectRowChanged(const QModelIndex& index);
    void onTurnRowChanged(const QModelIndex& index);
    void deleteObjects();
    void deleteTurns();
    void accept();
    void cancel();
    void addEmptyFlows();
    void applyRemovals();
    void repaintJunction();

    QLineEdit* mpIdEdit;
    QLineEdit* mpNameEdit;
    QTabWidget* mpTabs;
    QTableView* mpObjectView;
    QTableView* mpTurnView;
    QPushButton* mpDeleteObjects;
    QPushButton* mpDeleteTurns;
    QDialogButtonBox* mpButtons;
    QSharedPointer<QStandardItemModel> mpObjectModel;
    QSharedPointer<JunctionTurnDirectionTableModel> mpTurnModel;
    QSharedPointer<JunctionTurnDirectionDelegate> mpTurnDelegate;
    QHash<int, QString> mhRemovedObjects; // object id -> type text
    QHash<int, int> mhRemovedTurns;       // turn id -> row
    GJunction* mpJunction = nullptr;
    bool mbNewJunction = false;
    bool mbEditing = false;
};
