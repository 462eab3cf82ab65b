// The window of a reconstruction passage's opening parameters: the design speed, side friction and
// superelevation give the turning radius at once; "重新计算开口长度" computes the opening length
// from the shown values for one, two or four lanes changing over; saving writes the values into the
// record. Made by the reconstruction editor (one per editor, reused). GUI thread only. The record
// holds scene units (V in km/h divided by the scale); the form shows metres and km/h.
#pragma once
#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "KovaModelGlobal.h"

class GReconstruction;
class PassagewayFormulaView;
class QComboBox;
class QLabel;
class QLineEdit;
class QSvgWidget;

class KOVA_MODEL_EXPORT PassagewayParamEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit PassagewayParamEditor(QWidget* parent = nullptr);
    ~PassagewayParamEditor() override;

    void openWindow(GReconstruction* passage, bool isNew);
    void fillUi();
    void fillObject();
    void recalculateOpeningLength();
    PassagewayFormulaView* formulaView() const { return mpFormulaView.get(); }
    int exampleIndex() const { return mExampleIndex; }

signals:
    void sigFillPassagewayLengthUi();

public slots:
    void displayExample(int index);
    void doVPhihIhChanged(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void save();
    void cancel();
    void toggleFormula();

    bool mbNew = true;
    GReconstruction* mpPassage = nullptr; // not owned
    std::unique_ptr<PassagewayFormulaView> mpFormulaView;
    QStringList mExamples;
    QSvgWidget* mpExample = nullptr;
    int mExampleIndex = -1;
    QComboBox* mpCase = nullptr;
    QLineEdit* mpR = nullptr;
    QLineEdit* mpV = nullptr;
    QLineEdit* mpPhih = nullptr;
    QLineEdit* mpIh = nullptr;
    QLineEdit* mpDa = nullptr;
    QLineEdit* mpDn = nullptr;
    QLineEdit* mpDc = nullptr;
    QLabel* mpLength = nullptr;
};
