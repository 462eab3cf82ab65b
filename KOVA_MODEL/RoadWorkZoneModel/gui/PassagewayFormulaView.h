// The small window that shows the opening-length formula of the one-, two- or four-lane case.
// Owned by the passageway parameter window; GUI thread only.
#pragma once
#include <QMainWindow>
#include <QStringList>

#include "KovaModelGlobal.h"

class QLabel;

class KOVA_MODEL_EXPORT PassagewayFormulaView : public QMainWindow
{
    Q_OBJECT
public:
    explicit PassagewayFormulaView(QWidget* parent = nullptr);
    ~PassagewayFormulaView() override;

    // Shows the formula picture of the case (loaded again only when the case changed).
    void showFormula(int index);
    bool isShown() const { return mbShown; }
    int formulaIndex() const { return mFormulaIndex; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool mbShown = false;
    QStringList mFormulas;
    int mFormulaIndex = -1;
    QLabel* mpFormula = nullptr;
};
