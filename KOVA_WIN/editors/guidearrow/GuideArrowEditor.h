// The "导向箭头编辑" window: the type of a guide arrow chosen from ten picture buttons, its length
// and its distance to the lane end (metres), for a new arrow at a clicked point of a lane (the
// guide arrow tool) or for an existing one (the view's edit request). Saving creates or changes
// the record and its item and records one undo step. One instance, made by the main window at
// first use and kept; GUI thread only.
#pragma once
#include <QMainWindow>
#include <QMap>
#include <QPointF>

#include "KovaWinGlobal.h"

class GGuideArrow;
class GLane;
class GuideArrow;
class QLineEdit;
class QPushButton;

class KOVA_WIN_EXPORT GuideArrowEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit GuideArrowEditor(QWidget* parent = nullptr);
    ~GuideArrowEditor() override;

    // A new arrow at the scene point (pixels) on the lane.
    void openWindow(QPointF point, GLane* lane);
    // An existing arrow.
    void openWindow(GGuideArrow* arrow);

    QLineEdit* lengthEdit() const { return mpLength; }
    QLineEdit* distanceEdit() const { return mpDistance; }
    QLineEdit* typeEdit() const { return mpType; }
    // The label of a type code, "" for an unknown code.
    QString typeLabel(int code) const { return mCodeToLabel.value(code); }

private slots:
    void save();
    void closeWindow();
    void selectArrowType();

private:
    void clearForm();

    GGuideArrow* mpArrow = nullptr;   // not owned; null for a new arrow
    GLane* mpLane = nullptr;          // not owned
    GuideArrow* mpUndoCopy = nullptr; // owned until a save hands it to the undo step
    QMap<int, QString> mCodeToLabel;
    QMap<QString, int> mLabelToCode;
    QMap<QString, QString> mKeyToLabel;
    QLineEdit* mpLength = nullptr;
    QLineEdit* mpDistance = nullptr;
    QLineEdit* mpType = nullptr;
};
