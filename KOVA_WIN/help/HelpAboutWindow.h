// The "版权声明" dialog of the help menu: the owner of the software and the owner's contact
// details. The owner's name and web address are links handed to the desktop's browser. The
// texts are per-user settings (see AboutSettings), empty until an installation fills them.
// The main window keeps one instance for its life. GUI thread only.
#pragma once
#include <QMainWindow>
#include <QString>

#include "KovaWinGlobal.h"

class QLabel;
class QPushButton;

// The values the dialog shows, read from the settings key "HKEY_CURRENT_USER\Software\KOVARI\
// About" (names "owner", "webAddress", "mobile", "telephone", "email").
struct KOVA_WIN_EXPORT AboutSettings
{
    QString owner;
    QString webAddress;
    QString mobile;
    QString telephone;
    QString email;

    static QString keyPath();
    static AboutSettings read();
};

class KOVA_WIN_EXPORT HelpAboutWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Builds the form, modal, titled "版权声明", 500 x 488 divided by gScreenScaling, filled
    // from the settings as they are now.
    explicit HelpAboutWindow(QWidget* parent = nullptr);
    ~HelpAboutWindow() override;

    // Reads the settings again (the dialog shows what they hold when it is shown).
    void fill(const AboutSettings& values);

public slots:
    // Hands the address, read tolerantly, to the desktop; the dialog stays open.
    void openUrl(const QString& url);
    // Hides the dialog; the instance stays for the next showing.
    void closeWindow();

private:
    void setupForm();
    void retranslateForm();

    QWidget* mpCentralWidget = nullptr;
    QLabel* mpOwnerCaption = nullptr; // label_2
    QLabel* mpOwner = nullptr;        // lblOwner
    QLabel* mpWebCaption = nullptr;   // label_6
    QLabel* mpWeb = nullptr;          // lblWWW
    QLabel* mpMobileCaption = nullptr;
    QLabel* mpMobile = nullptr; // label_13
    QLabel* mpTelephoneCaption = nullptr;
    QLabel* mpTelephone = nullptr; // label_11
    QLabel* mpEmailCaption = nullptr;
    QLabel* mpEmail = nullptr; // label_15
    class QGroupBox* mpOwnerBox = nullptr;
    class QGroupBox* mpContactBox = nullptr;
    QPushButton* mpCloseButton = nullptr;
};
