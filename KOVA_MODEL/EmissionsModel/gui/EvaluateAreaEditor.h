// The window "排放评价区域编辑" in which the user names an evaluation area and sees the links and
// connectors it covers. A new area joins emissionsState().areas only when confirmed; a new area whose
// window is closed unconfirmed is taken off the scene and deleted. A name another area has is
// refused. Owned by the evaluation-area map tool; GUI thread only.
#pragma once
#include <QWidget>

#include "KovaModelGlobal.h"

class GEvaluateArea;
class QDialogButtonBox;
class QLineEdit;
class QStandardItemModel;

class KOVA_MODEL_EXPORT EvaluateAreaEditor : public QWidget
{
    Q_OBJECT
public:
    explicit EvaluateAreaEditor(QWidget* parent = nullptr);
    ~EvaluateAreaEditor() override;

    // Shows the area's name and the roads it covers.
    void openWindow(GEvaluateArea* area, bool isNew);
    // The OK of the window.
    void save();

    GEvaluateArea* area() const { return mpArea; }
    QLineEdit* nameEdit() const { return mpName; }
    QStandardItemModel* objectModel() const { return mpModel; }
    QDialogButtonBox* buttonBox() const { return mpButtons; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* mpName = nullptr;
    QDialogButtonBox* mpButtons = nullptr;
    bool mbNew = false;
    bool mbOpen = false;
    QStandardItemModel* mpModel = nullptr;
    GEvaluateArea* mpArea = nullptr;
};
