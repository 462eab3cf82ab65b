// Delegate of the phase tables: paints a phase's colour list as bars proportional to the longest
// phase of the plan, edits colour words and durations (colour-list mode), names and lamps of
// phases (default mode, where a click on the colours opens the phase editor), and the flow of a
// phase (flow mode). Lamp choices mark the highlighted lamp on the network. Owned by its window;
// GUI thread only. Durations are whole seconds.
#pragma once
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include "KovaWinGlobal.h"

#include "GSignalLamp.h"
#include "SignalPhase.h"
class SignalPhaseEditor;
#include "SignalPlan.h"
#include "TGraphicsTrafficLightItem.h"

class KOVA_WIN_EXPORT SignalPhaseItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    SignalPhaseItemDelegate(QObject* parent = nullptr, bool colorList = false, bool flow = false,
                            bool readOnly = false);

    void setPhaseEditor(SignalPhaseEditor* editor) { mpPhaseEditor = editor; }
    void setSignalPlan(SignalPlan* plan) { mpPlan = plan; }
    void setSignalPhase(SignalPhase* phase) { mpPhase = phase; }
    SignalPlan* signalPlan() const { return mpPlan; }
    SignalPhase* signalPhase() const { return mpPhase; }
    void addLampId(const QString& id) { mlLampIds.append(id); }
    void clearLampIds() { mlLampIds.clear(); }
    const QStringList& lampIds() const { return mlLampIds; }
    // Forgets the phase wherever the delegate refers to it (before the phase is destroyed).
    void forgetPhase(SignalPhase* phase);
    // Forgets a lamp about to be destroyed.
    void forgetLamp(GSignalLamp* lamp);

    // The largest sum of interval seconds among the current plan's phases (0 without any).
    int longestPhaseTime() const;
    // Paints (colour word, seconds) bars over the rectangle shrunk by 2 px left and right and
    // 1 px top and bottom, each as wide as its share of `total`, labelled with its seconds.
    static void paintColorBars(class QPainter* painter, const QRect& cell, const QList<QPair<QString, int>>& entries,
                               double total);
    static QColor barColor(const QString& word);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
    void onComboBoxHighlighted(int index);

private:
    bool isBarColumn(int column) const;
    // The phase of the row: by the id in column 0 among the current plan's phases (the
    // colour-list mode edits the current phase), else the current phase.
    SignalPhase* phaseOfRow(const QModelIndex& index) const;

    bool mbColorList;
    bool mbFlow;
    bool mbReadOnly;
    SignalPhaseEditor* mpPhaseEditor = nullptr; // not owned
    QPointer<SignalPlan> mpPlan;                // not owned; cleared when the plan goes
    QPointer<SignalPhase> mpPhase;              // not owned; cleared when the phase goes
    QStringList mlLampIds;
    mutable QString mLampCellText; // the lamp cell's text when its editor was made
    QPointer<GSignalLamp> mpMarkedLamp;
    QPointer<TGraphicsTrafficLightItem> mpMarkedLight; // the crosswalk light marked green
};
