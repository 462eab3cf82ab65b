/*
 * Builds links and then connectors in the current network from the analysed records, behind modal
 * progress dialogs that can be cancelled, and finally sizes the scene to fit. Creating links fills
 * a map from record ids to the ids of the created links, and connectors find their ends only
 * through it, so links must come first. A record that throws is logged and skipped without
 * stopping the rest.
 */
#include "TileNetCreator.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "ILink.h"
#include "KovaDialogService.h"
#include "KovaGlobals.h"
#include "KovaInterface.h"
#include "NetInterface.h"

namespace {

// The caller owns the dialog through the pointer although it also has a parent; deleting it takes
// it off the parent's list of children.
std::unique_ptr<QProgressDialog> progressDialog(QWidget* parent, const QString& label, const QString& title, int n)
{
    auto dialog = std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, n, parent);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/png/KOVARI-software-icon-1.png")));
    dialog->setWindowTitle(title);
    dialog->resize(400, 100);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Otherwise the dialog would reset and hide itself on reaching its maximum; the callers hide
    // it once the import is closed.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->show();
    return dialog;
}

// The creation loops block the GUI thread, so a click on cancel is taken in while events are
// handled here, and the loop sees it before its next record.
void showProgress(QProgressDialog& dialog, const QString& label, int done)
{
    dialog.setLabelText(label);
    dialog.setValue(done);
    QCoreApplication::processEvents();
}

} // namespace

TileNetCreator::TileNetCreator(QWidget* parent) : QWidget(parent) {}

// Sets how many records pass between two updates: 250 links give 25, 1999 connectors 199, but 2000
// connectors 100. Small counts round down to 0 and are raised to 1, since the callers take a
// remainder by this value.
int TileNetCreator::progressStep(int count, bool connectors)
{
    const int step = connectors && count >= 2000 ? count * 5 / 100 : count * 10 / 100;
    return std::max(1, step);
}

// The shift is added in metres before the conversion, and y changes sign because scene y grows
// downwards: (100, 50) moved by (10, -20) gives m2p(110) and -m2p(30). An invalid move counts as
// zero. Fewer than two points throw, which costs the caller just that record.
QList<QPointF> TileNetCreator::movePoints(const QVariantList& points, const QVariant& move)
{
    if (points.size() < 2)
        throw std::invalid_argument("The length of points is not valid!");
    const QVariantMap m = move.toMap();
    const double dx = m.value(QStringLiteral("x_move")).toDouble();
    const double dy = m.value(QStringLiteral("y_move")).toDouble();
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QVariant& v : points) {
        const QPointF p = v.toPointF();
        out << QPointF(m2p(p.x() + dx), -m2p(p.y() + dy));
    }
    return out;
}

// The scene is fitted even after a cancel, because links created up to then stay in the network.
void TileNetCreator::create(const OsmCreationRecords& records)
{
    mCancelled = false;
    createLinks(records);
    if (!mCancelled)
        createConnectors(records.connectors);
    fitSceneSize();
}

void TileNetCreator::createLinks(const OsmCreationRecords& records)
{
    NetInterface* net = gpKovaInterface->netInterface();
    const int n = records.links.size();
    auto dialog = progressDialog(this, QStringLiteral("正在创建路段..."), QStringLiteral("路段创建"), n);
    dialog->raise();
    const int step = progressStep(n, false);
    // Cancelling breaks out of the loop and a standard exception is caught per record, so both
    // still reach endImportData and the pair stays balanced.
    net->beginImportData();
    int done = 0;
    for (const QVariant& v : records.links) {
        if (dialog->wasCanceled()) {
            mCancelled = true;
            break;
        }
        try {
            const QVariantMap link = v.toMap();
            const QList<QPointF> points = movePoints(link.value(QStringLiteral("points")).toList(), records.move);
            QList<double> widths;
            for (int i = 0; i < link.value(QStringLiteral("lane_count")).toInt(); ++i)
                widths << m2p(3.5);
            // When no link comes back, no id is stored, and connectors that name this record are
            // passed over later.
            if (ILink* created = net->createLinkWithLanesWidth(
                    points, widths, link.value(QStringLiteral("name")).toString(), true, UnitOfMeasure::Default))
                mCreatedLinkIds.insert(link.value(QStringLiteral("id")).toString(), int(created->id()));
            ++done;
            if (done % step == 0 || done == n)
                showProgress(*dialog, QStringLiteral("正在创建路段%1/%2... ").arg(done).arg(n), done);
        } catch (const std::exception& e) {
            qDebug() << "OpenStreetMap: link record skipped:" << e.what();
        }
    }
    net->endImportData();
    dialog->hide();
    if (mCancelled)
        KovaDialogService::instance()->information(this, QStringLiteral("提示"), QStringLiteral("路段创建已取消"));
}

void TileNetCreator::createConnectors(const QVariantList& connectors)
{
    NetInterface* net = gpKovaInterface->netInterface();
    const int n = connectors.size();
    auto dialog = progressDialog(this, QStringLiteral("正在创建连接段..."), QStringLiteral("连接段创建"), n);
    const int step = progressStep(n, true);
    net->beginImportData();
    bool cancelled = false;
    int done = 0;
    auto lanes = [](const QVariant& v) {
        QList<int> out;
        for (const QVariant& l : v.toList())
            out << l.toInt();
        return out;
    };
    for (const QVariant& v : connectors) {
        if (dialog->wasCanceled()) {
            cancelled = true;
            break;
        }
        const QVariantMap c = v.toMap();
        const auto from = mCreatedLinkIds.constFind(c.value(QStringLiteral("from_link_id")).toString());
        const auto to = mCreatedLinkIds.constFind(c.value(QStringLiteral("to_link_id")).toString());
        // A connector needs both of its links; if either was not created, it is left out without a
        // message.
        if (from == mCreatedLinkIds.cend() || to == mCreatedLinkIds.cend())
            continue;
        try {
            net->createConnector(from.value(), to.value(), lanes(c.value(QStringLiteral("from_lane_numbers"))),
                                 lanes(c.value(QStringLiteral("to_lane_numbers"))), QString(), true);
            ++done;
            if (done % step == 0 || done == n)
                showProgress(*dialog, QStringLiteral("正在创建连接段%1/%2...").arg(done).arg(n), done);
        } catch (const std::exception& e) {
            qDebug() << "OpenStreetMap: connector record skipped:" << e.what();
        }
    }
    net->endImportData();
    dialog->hide();
    if (cancelled)
        KovaDialogService::instance()->information(this, QStringLiteral("提示"), QStringLiteral("连接段创建已取消"));
}

void TileNetCreator::fitSceneSize()
{
    NetInterface* net = gpKovaInterface->netInterface();
    // The scene is taken as centred on the origin, so the farthest distance on each axis counts,
    // over all links of the network. With no links the size is 610 by 410 m; a point at x = -400 m
    // makes it 810 wide. Either side is capped at 100000 m.
    double halfX = 300, halfY = 200;
    for (ILink* link : net->links())
        for (const QPointF& p : link->centerBreakPoints(UnitOfMeasure::Default)) {
            halfX = std::max(halfX, std::fabs(p2m(p.x())));
            halfY = std::max(halfY, std::fabs(p2m(p.y())));
        }
    const double width = std::min(2 * halfX + 10, 100000.0);
    const double height = std::min(2 * halfY + 10, 100000.0);
    mLastSceneSize = QSizeF(width, height);
    net->setSceneSize(width, height, UnitOfMeasure::Default);
}
