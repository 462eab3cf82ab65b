// The horizontal header of the crossing-point table: a click on the solution column shows a
// combo box over that section whose choice gives one solution to every row of the table. The box
// hides as soon as its list closes. Owned by the table view; GUI thread only.
#pragma once
#include <QComboBox>
#include <QHeaderView>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT HeaderComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
    void showPopup() override;
    void hidePopup() override;

signals:
    void signalPopupShownStatus(bool show);
};

class KOVA_WIN_EXPORT CrossPointHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CrossPointHeaderView(QWidget* parent = nullptr);

    HeaderComboBox* comboBox() const { return mpComboBox; }

public slots:
    // Shows the solution names over the section (section 3 only, while the box is hidden).
    void showSolutionComboBox(int section);

private:
    HeaderComboBox* mpComboBox = nullptr; // child, hidden until a click on the section
};
