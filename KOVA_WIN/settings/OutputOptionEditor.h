// The common body of the two output option windows (vehicle trajectories, signal-lamp states):
// whether a run writes the file, into which folder, and which columns. The choice lives in three
// fields of the open network's run settings (NetworkSettings; a run's copy of them is read by the
// result writer when it ends), and in three keys of "config.json" in the base folder, from which
// the main window restores them at the next start. The columns offered are the result writer's own list. Each window is
// made once by the main window; closing only hides it. GUI thread only; the fields are written between runs.
#pragma once
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "KovaWinGlobal.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
struct RunSettings;

class KOVA_WIN_EXPORT OutputOptionEditor : public QMainWindow
{
    Q_OBJECT
public:
    // What tells one output apart: its texts, form names, settings fields and file keys.
    struct Kind
    {
        QString formName;       // object name of the form
        QString title;          // window title
        QString heading;        // heading of the form
        QString availableGroup; // title of the group of columns not chosen
        QString chosenGroup;    // title of the group of chosen columns
        QString yesName;        // object names of the radio pair
        QString noName;
        QStringList columns; // every column, in the writer's order
        bool RunSettings::*record;
        QString RunSettings::*dirPath;
        QString RunSettings::*header;
        QString recordKey; // keys of "config.json"
        QString dirPathKey;
        QString headerKey;
        // An empty folder text is taken (the writer then uses the run's result folder); else
        // a folder must be named.
        bool emptyDirMeansRunFolder;
        // An empty header makes the writer write every column: the window then shows them all
        // chosen.
        bool emptyHeaderMeansAll = false;
    };

    ~OutputOptionEditor() override;

    // The header line of the chosen columns: those of `columns` that `chosen` holds, in the
    // order of `columns`, joined by "," and ended by a line feed.
    static QString headerText(const QStringList& columns, const QStringList& chosen);

public slots:
    // Loads the switch, the folder and the two column lists from the settings and shows the window.
    void openWindow();

private slots:
    void selectDirPath();
    void selectItem();
    void deleteItem();
    void closeWindow();
    // Takes over what the user changed, writes the three keys of "config.json" and closes; a
    // refused input leaves everything as it was and the window open.
    void saveOption();

protected:
    OutputOptionEditor(Kind kind, QWidget* parent);

private:
    void buildForm();
    QStringList chosenColumns() const;
    // Moves the selected items of one list to the end of the other.
    static void moveSelected(QListWidget* from, QListWidget* to);

    const Kind mKind;
    // What openWindow() showed, to take over only what changed.
    bool mShownRecord = false;
    QString mShownDirPath;
    QStringList mShownChosen;

    QRadioButton* mRdbOut = nullptr;
    QRadioButton* mRdbNotOut = nullptr;
    QLineEdit* mLeDirPath = nullptr;
    QListWidget* mLwOption = nullptr;
    QListWidget* mLwOptionSelect = nullptr;
};
