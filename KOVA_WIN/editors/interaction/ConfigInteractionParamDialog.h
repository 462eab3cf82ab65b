// The conflict parameter dialog: the interaction model's named solutions, each a table of
// headway and gap distributions and patience per pair of vehicle types. It keeps no data of its
// own: every exec() takes a working copy from the model's parameter provider, and only "保存"
// gives it back through the provider's setter (which stores the whole interaction document).
// Made once by the main window (its parent); GUI thread only.
#pragma once
#include <QDialog>
#include <QSharedPointer>

#include "InteractionModelParameterProvider.h"
#include "KovaWinGlobal.h"

class QGroupBox;
class QPushButton;
class QTableView;
class InteractionSolutionDetailItemDelegate;
class InteractionSolutionDetailTableModel;
class InteractionSolutionSummaryNameItemDelegate;
class InteractionSolutionSummaryTableModel;
class ValueRatioConfigerDialog;

class KOVA_WIN_EXPORT ConfigInteractionParamDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ConfigInteractionParamDialog(QWidget* parent = nullptr);

    // Takes the interaction model's provider when the dialog has none and the model is active.
    void ensureParamProvider();
    bool hasParamProvider() const { return !mpProvider.isNull(); }

    QTableView* solutionSummaryTableView() const { return mpSummaryView; }
    QTableView* solutionDetailTableView() const { return mpDetailView; }
    InteractionSolutionSummaryTableModel* summaryModel() const { return mpSummaryModel; }
    InteractionSolutionDetailTableModel* detailModel() const { return mpDetailModel; }
    ValueRatioConfigerDialog* valueRatioDialog() const { return mpValueRatioDialog; }
    const InteractionModelParameterProvider::Solutions& workingSolutions() const { return mhSolutions; }
    QString currentSolutionName() const { return mCurrentSolutionName; }

public slots:
    // Reloads the working copy from the provider and runs the dialog modally.
    int exec() override;
    void saveButtonClicked();
    void cancelButtonClicked();
    void addSolutionButtonClicked();
    void deleteSolutionButtonClicked();
    void addInteractionTypeParamButtonClicked();
    void deleteInteractionDetailButtonClicked();
    void changeCurrent(const QModelIndex& current, const QModelIndex& previous);
    void detailTableViewClicked(const QModelIndex& index);
    void solutionNameChanged(const QString& oldName, const QString& newName);
    void showFailedInfoFromDetailModel(const QString& msg);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the tables from the provider (the first half of exec()).
    void loadWorkingCopy();
    void storeCurrentSolutionDetails();
    void warn(QWidget* parent, const QString& title, const QString& text);

    QSharedPointer<InteractionModelParameterProvider> mpProvider;
    InteractionModelParameterProvider::Solutions mhSolutions; // the working copy
    QString mCurrentSolutionName;

    QGroupBox* mpSummaryGroup = nullptr;
    QGroupBox* mpDetailGroup = nullptr;
    QTableView* mpSummaryView = nullptr;
    QTableView* mpDetailView = nullptr;
    QPushButton* mpAddSolutionButton = nullptr;
    QPushButton* mpDeleteSolutionButton = nullptr;
    QPushButton* mpAddDetailButton = nullptr;
    QPushButton* mpDeleteDetailButton = nullptr;
    QPushButton* mpSaveButton = nullptr;
    QPushButton* mpCancelButton = nullptr;
    InteractionSolutionSummaryTableModel* mpSummaryModel = nullptr;          // child
    InteractionSolutionSummaryNameItemDelegate* mpSummaryDelegate = nullptr; // child
    InteractionSolutionDetailTableModel* mpDetailModel = nullptr;            // child
    InteractionSolutionDetailItemDelegate* mpDetailDelegate = nullptr;       // child
    ValueRatioConfigerDialog* mpValueRatioDialog = nullptr;                  // child
    QWidget* mpPatiencePopup = nullptr;                                      // child, made on first hover
};
