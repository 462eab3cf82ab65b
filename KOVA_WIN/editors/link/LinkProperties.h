// The read-only link property window ("路段属性"): id, name, type, speed limits and length, the
// coordinates and elevations of both ends and a table of the lanes. Changes nothing in the
// network. One instance, made by the main window at its first showing and kept until the window
// releases its property windows. GUI thread only.
//
// Units: coordinates and the length shown in metres (scene pixels times the network's scale);
// elevations shown as stored (scene pixels); lane widths in metres; speeds km/h.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class Link;
class QLineEdit;
class QPushButton;
class QTableWidget;

class KOVA_WIN_EXPORT LinkProperties : public QMainWindow
{
    Q_OBJECT

public:
    LinkProperties();

    // Empties the window, fills it from the record and shows it.
    void display(Link* link);

signals:
    void forEditLink(Link* link);

private slots:
    void closeLinkProperties();
    void editLink(Link* link);

private:
    // Clears every field but the length and removes all lane rows.
    void emptyUi();
    QLineEdit* addField(class QGridLayout* grid, int row, int column, const QString& label, const char* objectName);

    Link* mpLink = nullptr; // the record shown last; not owned, read only inside display
    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpLinkName = nullptr;
    QLineEdit* mpMaxSpeed = nullptr;
    QLineEdit* mpMinSpeed = nullptr;
    QLineEdit* mpLength = nullptr;
    QLineEdit* mpLinkType = nullptr;
    QLineEdit* mpStartZ = nullptr;
    QLineEdit* mpEndZ = nullptr;
    QLineEdit* mpStartX = nullptr;
    QLineEdit* mpStartY = nullptr;
    QLineEdit* mpEndX = nullptr;
    QLineEdit* mpEndY = nullptr;
    QTableWidget* mpLanes = nullptr;
    QPushButton* mpClose = nullptr;
};
