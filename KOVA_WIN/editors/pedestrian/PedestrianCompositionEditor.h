// The dialog of the network's pedestrian compositions (ghPedestrianComposition): a list of
// compositions and the type-and-share rows of the current one. It works on a copy; OK replaces
// the table (after checking that no composition names a type twice: then a warning and nothing
// is stored) and drops start-point generation entries of removed compositions. While a
// simulation runs OK stores nothing (a notice, then the dialog closes). A composition whose
// code cannot be drawn is not added. Made once by the main window as its child, run modally per
// opening. GUI thread.
#pragma once
#include <QDialog>
#include <QList>

#include "KovaWinGlobal.h"
#include "PedestrianComposition.h"

class PedestrianCompositionDetailTableModel;
class QLabel;
class QLineEdit;
class QTableView;
class QTableWidget;

class KOVA_WIN_EXPORT PedestrianCompositionEditor : public QDialog
{
    Q_OBJECT

public:
    explicit PedestrianCompositionEditor(QWidget* parent = nullptr);
    ~PedestrianCompositionEditor() override;

    // Loads the working copy from ghPedestrianComposition and runs the dialog modally; its result.
    int openWindow();

private slots:
    void on_pushButton_addComposition_clicked();
    void on_pushButton_removeComposition_clicked();
    void on_pushButton_addType_clicked();
    void on_pushButton_removeType_clicked();
    void on_pushButton_save_clicked();
    void on_pushButton_cancel_clicked();

private:
    void fillCompositionTable();
    void showNoComposition();
    void onNameEditingFinished();
    void onCurrentCellChanged(int current, int, int previous, int);
    void onCellChanged(int row, int column);
    bool isCompositionRow(int row) const { return row >= 0 && row < mlComposition.size(); }

    QTableWidget* mpCompositionTable = nullptr;
    QLabel* mpCodeLabel = nullptr;
    QLineEdit* mpNameEdit = nullptr;
    QTableView* mpDetailView = nullptr;
    PedestrianCompositionDetailTableModel* mpDetailModel = nullptr;
    QList<PedestrianComposition> mlComposition;
    bool mbTableReady = false;
};
