// The small "新建静态路径决策点" window the decision point tool opens: it builds the new decision
// point on the clicked link at once (drawn while the window is open), shows its id and proposes
// it as the name; "确定" keeps it in the network with an undo step, any other close discards
// it. One instance, made by the main window at first use and kept; GUI thread only.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"
#include "Proof.h"

class GDecisionPoint;
class GLink;
class QLabel;
class QLineEdit;
class QPushButton;

class KOVA_WIN_EXPORT DecisionPointEditor : public QMainWindow
{
    Q_OBJECT

public:
    DecisionPointEditor();
    ~DecisionPointEditor() override;

    // Builds the decision point at the proof's foot point on the link and shows the window.
    // When no id can be drawn: an error box, no item and no window.
    void openWindow(Proof proof, GLink* link);

    GDecisionPoint* pendingPoint() const { return mbPending ? mpGDecisionPoint : nullptr; }
    QLineEdit* nameEdit() const { return mpName; }

private slots:
    void save();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    GDecisionPoint* mpGDecisionPoint = nullptr; // owned while pending, then the link's
    Proof mProof;
    GLink* mpGLink = nullptr; // not owned
    bool mbPending = false;
    QLabel* mpId = nullptr;
    QLineEdit* mpName = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpCancel = nullptr;
};
