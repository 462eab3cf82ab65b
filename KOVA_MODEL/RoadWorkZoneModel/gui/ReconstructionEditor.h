// The reconstruction editor: confirms a passage the reconstruction tool has just built (create
// mode) or edits an existing one (edit mode, on a deep copy kept for undo): the number of borrowed
// lanes, the passageway's speed limit and opening length, and the detailed opening parameters.
// Saving checks the form, writes it into the record and lets the passage borrow the lanes; only a
// borrowing that succeeds is kept and recorded as one undo step. One window for the application
// (gpReconstructionEditor), made and destroyed by the reconstruction tool. GUI thread only. The
// record holds scene units and scene units per second; the form shows metres and km/h.
#pragma once
#include <QMainWindow>
#include <memory>

#include "KovaModelGlobal.h"

class GReconstruction;
class GRoadWorkZone;
class PassagewayParamEditor;
class QLabel;
class QLineEdit;
class Reconstruction;

class KOVA_MODEL_EXPORT ReconstructionEditor : public QMainWindow
{
    Q_OBJECT
public:
    explicit ReconstructionEditor(QWidget* parent = nullptr);
    ~ReconstructionEditor() override;

    void openWindow(GReconstruction* item, bool isNew);
    // Writes the record and the zone's values into the form.
    void fillUi(bool isNew);
    GReconstruction* item() const { return mpItem; }
    PassagewayParamEditor* paramEditor() const { return mpParamEditor.get(); }
    // The zone whose values the form shows: the passage's source zone.
    GRoadWorkZone* shownZone() const;

public slots:
    void save();
    void closeWindow();
    void doFillPassagewayLengthUi();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillObject();
    void warn(const QString& text);
    // A new passage that was not kept leaves the scene with its limited zone and is destroyed.
    void discardNew();

    bool mbNew = true;
    GReconstruction* mpItem = nullptr;
    std::unique_ptr<PassagewayParamEditor> mpParamEditor;
    Reconstruction* mpBackup = nullptr; // owned until an undo step takes it
    QLabel* mpId = nullptr;
    QLineEdit* mpBorrowed = nullptr;
    QLabel* mpDistToStart = nullptr;
    QLineEdit* mpLength = nullptr;
    QLineEdit* mpLimitedSpeed = nullptr;
    QLineEdit* mpDuration = nullptr;
    QLineEdit* mpOriginSpeed = nullptr;
    QLineEdit* mpPassagewaySpeed = nullptr;
    QLineEdit* mpPassagewayLength = nullptr;
};

extern KOVA_MODEL_EXPORT ReconstructionEditor* gpReconstructionEditor;
