// The list of the networks held in an open multi-network database (a PostgreSQL server), from
// which the user picks one: "确定" or a double click signals the chosen network id (-1 when none
// was chosen), "取消" signals nothing. One instance, created by the main window and published in
// gpDB6NetSelectorWindow; it lives as long as the main window. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QModelIndex>

#include "KovaWinGlobal.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

class Ui_FormNetSelector
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* label = nullptr;
    QTableWidget* tableWidget = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* btnSure = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

class KOVA_WIN_EXPORT DB6NetSelectorWindow : public QMainWindow
{
    Q_OBJECT

public:
    DB6NetSelectorWindow();
    ~DB6NetSelectorWindow() override;

    // Fills the list from the networks of gDB and shows the window at the main window's corner.
    void showNetList();

    // The network id of the last chosen row; -1 for none.
    long netId() const { return mNetId; }
    Ui_FormNetSelector& form() { return mForm; }

signals:
    void forOpenPostgreSql(long& netId);

private slots:
    void doClickTable(QModelIndex index);
    void doDoubleClicked(QModelIndex index);
    void sureWindow();
    void closeWindow();

private:
    // The current row's network id into mNetId when exactly one cell is selected; true then.
    bool takeCurrentRow();

    Ui_FormNetSelector mForm;
    long mNetId = -1;
};

// The main window's network selector; null before the main window creates it.
extern KOVA_WIN_EXPORT DB6NetSelectorWindow* gpDB6NetSelectorWindow;
