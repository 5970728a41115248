// Texts, colours and change marks of the history window's two tables.
#include "app/historytable.h"

#include "base/error.h"
#include "settings/reportcontext.h"

#include <QBrush>
#include <QColor>
#include <QTimer>

namespace {

// One row per Judgement value, from Verdict to ParkDecel.
constexpr int ComparisonRowCount = 6;

// Indexed by brake in the order front, rear, parking, matching Judgement::Front to
// Judgement::Parking.
const LangRow BrakeCaptions[BrakeCount] = {txtHistoryFrontAxle, txtHistoryRearAxle,
                                           txtHistoryParkingBrake};

// The judgement a comparison row and a history column show, in the same order.
enum class Judgement { Verdict, Front, Rear, Parking, Decel, ParkDecel };

// Only the six judgement columns map to a Judgement. Date, time, order, state and re-test give
// none, and take their text elsewhere.
std::optional<Judgement> JudgementOfColumn(int column) {
    switch (column) {
    case ColVerdict:
        return Judgement::Verdict;
    case ColFront:
        return Judgement::Front;
    case ColRear:
        return Judgement::Rear;
    case ColParking:
        return Judgement::Parking;
    case ColDecel:
        return Judgement::Decel;
    case ColParkDecel:
        return Judgement::ParkDecel;
    default:
        return std::nullopt;
    }
}

// Front, Rear and Parking follow each other in the enum, so the offset from Front picks the
// caption: Rear gives 2 - 1 = 1, txtHistoryRearAxle.
LangRow CaptionOf(Judgement judgement) {
    switch (judgement) {
    case Judgement::Verdict:
        return txtHistoryVerdict;
    case Judgement::Front:
    case Judgement::Rear:
    case Judgement::Parking:
        return BrakeCaptions[int(judgement) - int(Judgement::Front)];
    case Judgement::Decel:
        return txtHistoryDecel;
    case Judgement::ParkDecel:
        break;
    }
    // ParkDecel leaves the switch so that every path ends in a return.
    return txtHistoryParkDecel;
}

QString JudgementText(const ReportContext &context, const HistoryFigures &f, Judgement judgement) {
    switch (judgement) {
    case Judgement::Verdict:
        return HistoryVerdictText(context, f.Verdict);
    case Judgement::Front:
    case Judgement::Rear:
    case Judgement::Parking:
        // The same offset as in CaptionOf picks the brake: Front reads Brakes[0], Parking
        // Brakes[2].
        return HistoryBrakeText(f.Brakes[size_t(int(judgement) - int(Judgement::Front))]);
    case Judgement::Decel:
        return HistoryDecelText(f, false, context.countryVariant);
    case Judgement::ParkDecel:
        break;
    }
    return HistoryDecelText(f, true, context.countryVariant);
}

// Picks from RetestChanges the change that belongs to one judgement; the three brakes use the same
// offset into Bands.
HistoryChange ChangeOf(const RetestChanges &changes, Judgement judgement) {
    switch (judgement) {
    case Judgement::Verdict:
        return changes.Verdict;
    case Judgement::Front:
    case Judgement::Rear:
    case Judgement::Parking:
        return changes.Bands[size_t(int(judgement) - int(Judgement::Front))];
    case Judgement::Decel:
        return changes.ServiceDecel;
    case Judgement::ParkDecel:
        break;
    }
    return changes.ParkDecel;
}

// The failing figures in red, the passing verdict in green.
QVariant JudgementColour(const HistoryFigures &f, Judgement judgement) {
    bool failed = false;
    switch (judgement) {
    case Judgement::Verdict:
        if (f.Verdict == HistoryVerdict::Passed)
            return QBrush(Qt::darkGreen);
        failed = f.Verdict == HistoryVerdict::Failed;
        break;
    case Judgement::Front:
    case Judgement::Rear:
    case Judgement::Parking: {
        const HistoryBrake &brake = f.Brakes[size_t(int(judgement) - int(Judgement::Front))];
        // A brake not measured is never red, whatever its band holds.
        failed = brake.Present && brake.Band == DiffBand::NotOk;
        break;
    }
    case Judgement::Decel:
        // Without weighing no deceleration is computed (its text is empty), so it is never red.
        failed = f.Weighed && !f.ServiceDecelOk;
        break;
    case Judgement::ParkDecel:
        // The parking deceleration also needs the parking brake measured before it can fail.
        failed = f.Weighed && f.ParkingMeasured && !f.ParkDecelOk;
        break;
    }
    return failed ? QVariant(QBrush(Qt::red)) : QVariant();
}

QString ChangeText(const ReportContext &context, HistoryChange change) {
    switch (change) {
    case HistoryChange::Better:
        return context.Text(txtHistoryBetter);
    case HistoryChange::Worse:
        return context.Text(txtHistoryWorse);
    case HistoryChange::Same:
        break;
    }
    // Same gives an empty text, so the change column is blank for an unchanged judgement.
    return QString();
}

} // namespace

QString HistoryVerdictText(const ReportContext &context, HistoryVerdict verdict) {
    switch (verdict) {
    case HistoryVerdict::Passed:
        return context.Text(txtHistoryPassed);
    case HistoryVerdict::Failed:
        return context.Text(txtHistoryFailed);
    case HistoryVerdict::NotJudged:
        break;
    }
    // NotJudged, and any value outside the switch, gets the not-judged text.
    return context.Text(txtHistoryNotJudged);
}

QString HistoryBrakeText(const HistoryBrake &brake) {
    if (!brake.Present)
        return QString();
    // MaxLeft 3320, MaxRight 3180 and Diff 4 give "3320 / 3180 N  4 %".
    return QStringLiteral("%1 / %2 N  %3 %").arg(brake.MaxLeft).arg(brake.MaxRight).arg(brake.Diff);
}

QString HistoryDecelText(const HistoryFigures &f, bool parking, CountryVariant variant) {
    // Empty unless weighed, and for parking also unless the parking brake was measured; the same
    // rules keep the colour from turning red.
    if (!f.Weighed || (parking && !f.ParkingMeasured))
        return QString();
    const double value = parking ? f.ParkDecel : f.ServiceDecel;
    // The Russian variant judges a fraction of the weight force; the others whole per cent.
    if (variant == CountryVariant::RUS)
        return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // 52.6 is rounded to "53".
    return QString::number(value, 'f', 0);
}

QString HistoryDateText(const VehicleTestRow &row) {
    // An invalid date gives an empty text rather than a formatted one.
    return row.Datum.isValid() ? row.Datum.toString(QStringLiteral("dd.MM.yy")) : QString();
}

QVariant HistoryChangeBrush(HistoryChange change) {
    switch (change) {
    case HistoryChange::Better:
        // Light green for better; light red for worse below; Same gets no brush, so the view's own
        // background stays.
        return QBrush(QColor(0xc8, 0xf0, 0xc8));
    case HistoryChange::Worse:
        return QBrush(QColor(0xf8, 0xc8, 0xc8));
    case HistoryChange::Same:
        break;
    }
    return QVariant();
}

HistoryTableModel::HistoryTableModel(VehicleHistory &history, const ReportContext &context,
                                     QObject *parent)
    : QAbstractTableModel(parent), m_history(history), m_context(context) {}

int HistoryTableModel::rowCount(const QModelIndex &parent) const {
    // One row per test in the history; a valid parent has no children.
    return parent.isValid() ? 0 : m_history.size();
}

int HistoryTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : HistoryColumnCount;
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // One caption per HistoryColumn in enum order; the array is sized by HistoryColumnCount, so a
    // new column needs its caption at the same place.
    static const LangRow captions[HistoryColumnCount] = {
        txtHistoryDate,    txtHistoryTime,      txtHistoryOrder,    txtHistoryState,
        txtHistoryVerdict, txtHistoryFrontAxle, txtHistoryRearAxle, txtHistoryParkingBrake,
        txtHistoryDecel,   txtHistoryParkDecel, txtHistoryRetest};
    if (section < 0 || section >= HistoryColumnCount)
        return QVariant();
    return m_context.Text(captions[section]);
}

QString HistoryTableModel::cellText(int row, int column) const {
    const VehicleTestRow &r = m_history.row(row);
    switch (column) {
    case ColDate:
        return HistoryDateText(r);
    case ColTime:
        return r.Uhrzeit.isValid() ? r.Uhrzeit.toString(QStringLiteral("HH:mm:ss")) : QString();
    case ColOrder:
        return r.AuftragsNr;
    case ColState:
        // Only the exact text "j" counts as filed; anything else, empty included, shows as
        // unprocessed.
        return m_context.Text(r.Bearbeitet == QLatin1String("j") ? txtHistoryFiled
                                                                 : txtHistoryUnprocessed);
    case ColRetest: {
        // A negative index means the row repeats no earlier test, so the cell stays blank.
        const int earlier = m_history.earlierTest(row);
        if (earlier < 0)
            return QString();
        QString text =
            m_context.Text(txtHistoryRetestOf).arg(HistoryDateText(m_history.row(earlier)));
        const HistoryVerdict before = m_history.figures(earlier).Verdict;
        const HistoryVerdict after = m_history.figures(row).Verdict;
        // The verdicts are added only when they differ. An earlier failed test and a passed
        // re-test append ": " followed by both verdict texts joined by " -> ".
        if (before != after)
            text += QStringLiteral(": %1 -> %2")
                        .arg(HistoryVerdictText(m_context, before),
                             HistoryVerdictText(m_context, after));
        return text;
    }
    default:
        break;
    }
    // The remaining columns are the judgement columns; any other column gives an empty text.
    const std::optional<Judgement> judgement = JudgementOfColumn(column);
    return judgement ? JudgementText(m_context, m_history.figures(row), *judgement) : QString();
}

std::optional<HistoryChange> HistoryTableModel::cellChange(int row, int column) const {
    // A row that is no re-test has no change in any column, so nothing in it is coloured.
    const std::optional<RetestChanges> changes = m_history.retestChanges(row);
    if (!changes)
        return std::nullopt;
    if (column == ColRetest) {
        // The re-test as a whole: worse when anything got worse, better when anything got better.
        HistoryChange overall = HistoryChange::Same;
        for (const Judgement j : {Judgement::Verdict, Judgement::Front, Judgement::Rear,
                                  Judgement::Parking, Judgement::Decel, Judgement::ParkDecel}) {
            const HistoryChange change = ChangeOf(*changes, j);
            // Returns at the first Worse. For example, a better verdict with a worse rear axle
            // gives Worse overall.
            if (change == HistoryChange::Worse)
                return HistoryChange::Worse;
            if (change == HistoryChange::Better)
                overall = HistoryChange::Better;
        }
        return overall;
    }
    // Columns that show no judgement (date, time, order, state) carry no change.
    const std::optional<Judgement> judgement = JudgementOfColumn(column);
    if (!judgement)
        return std::nullopt;
    return ChangeOf(*changes, *judgement);
}

// Runs one read for data(). Without a handler an exception propagates. With one, the cell comes
// back empty and the first error is passed on.
QVariant HistoryTableModel::guarded(const std::function<QVariant()> &read) const {
    try {
        return read();
    } catch (const std::exception &error) {
        if (!m_onError)
            throw;
        // m_errorTold is never reset, so after the first error the model tells no later error,
        // even a different one.
        if (!m_errorTold) {
            m_errorTold = true;
            // A KovaError keeps its own worded text; any other exception turns its what() into the
            // text.
            const auto *kova = dynamic_cast<const KovaError *>(&error);
            const Said said = kova ? kova->said() : Said(QString::fromLocal8Bit(error.what()));
            // A zero timer calls the handler after data() has returned rather than inside the
            // view's paint. Handler and text are captured by value for that later call, and the
            // timer is bound to this model.
            QTimer::singleShot(0, this, [handler = m_onError, said] { handler(said); });
        }
        return QVariant();
    }
}

QVariant HistoryTableModel::data(const QModelIndex &index, int role) const {
    // Invalid indexes and rows beyond the history return empty before any figure is read.
    if (!index.isValid() || index.row() >= m_history.size())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    return guarded([&]() -> QVariant {
        switch (role) {
        case Qt::DisplayRole:
            return cellText(row, column);
        case HistoryIdRole:
            return m_history.row(row).Id;
        case HistoryChangeRole: {
            const auto change = cellChange(row, column);
            return change ? QVariant(int(*change)) : QVariant();
        }
        case Qt::BackgroundRole: {
            const auto change = cellChange(row, column);
            return change ? HistoryChangeBrush(*change) : QVariant();
        }
        case Qt::ForegroundRole: {
            const std::optional<Judgement> judgement = JudgementOfColumn(column);
            return judgement ? JudgementColour(m_history.figures(row), *judgement) : QVariant();
        }
        case Qt::ToolTipRole: {
            const HistoryFigures &f = m_history.figures(row);
            // A test whose stored texts could not be decoded shows that error as the tooltip of
            // every cell in its row, before any change is looked at.
            if (!f.DecodeError.isEmpty())
                return m_context.Worded(f.DecodeError);
            const auto change = cellChange(row, column);
            const std::optional<Judgement> judgement = JudgementOfColumn(column);
            // Only a changed judgement cell gets a tooltip. It gives the earlier caption and the
            // earlier test's figure for the same judgement.
            if (!change || !judgement || *change == HistoryChange::Same)
                return QVariant();
            const int earlier = m_history.earlierTest(row);
            return QStringLiteral("%1: %2").arg(
                m_context.Text(txtHistoryEarlier),
                JudgementText(m_context, m_history.figures(earlier), *judgement));
        }
        default:
            return QVariant();
        }
    });
}

RetestComparisonModel::RetestComparisonModel(VehicleHistory &history, const ReportContext &context,
                                             QObject *parent)
    : QAbstractTableModel(parent), m_history(history), m_context(context) {}

void RetestComparisonModel::showTest(int index) {
    // The reset spans the read. An index outside the history leaves m_changes empty, so the table
    // then has no rows.
    beginResetModel();
    m_index = index;
    m_changes.reset();
    try {
        if (index >= 0 && index < m_history.size())
            m_changes = m_history.retestChanges(index);
    } catch (...) {
        // endResetModel is called before rethrowing so that begin and end stay paired; m_changes
        // was already cleared, so the table shows nothing.
        endResetModel();
        throw;
    }
    endResetModel();
}

int RetestComparisonModel::rowCount(const QModelIndex &parent) const {
    // Six rows only while a comparison is held, none otherwise.
    return parent.isValid() || !m_changes ? 0 : ComparisonRowCount;
}

int RetestComparisonModel::columnCount(const QModelIndex &parent) const {
    // Three columns: the earlier figure, the current figure and the change.
    return parent.isValid() ? 0 : 3;
}

QVariant RetestComparisonModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row captions are given even without a comparison; casting the section to Judgement relies on
    // the rows following the enum's order.
    if (orientation == Qt::Vertical)
        return section >= 0 && section < ComparisonRowCount
                   ? m_context.Text(CaptionOf(Judgement(section)))
                   : QVariant();
    // The column captions need the earlier test's index, so without a comparison they stay empty.
    if (!m_changes)
        return QVariant();
    switch (section) {
    case 0:
        // The caption followed by the earlier test's date in parentheses.
        return QStringLiteral("%1 (%2)").arg(
            m_context.Text(txtHistoryEarlier),
            HistoryDateText(m_history.row(m_changes->EarlierIndex)));
    case 1:
        return QStringLiteral("%1 (%2)").arg(m_context.Text(txtHistoryCurrent),
                                             HistoryDateText(m_history.row(m_index)));
    default:
        // The change column has no caption.
        return QString();
    }
}

QVariant RetestComparisonModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || !m_changes || index.row() >= ComparisonRowCount)
        return QVariant();
    // The row number is the judgement itself: row 0 is the verdict, row 5 the parking
    // deceleration.
    const Judgement judgement = Judgement(index.row());
    const HistoryChange change = ChangeOf(*m_changes, judgement);
    // Both tests were judged by showTest: figures() reads nothing more here.
    const HistoryFigures &f =
        m_history.figures(index.column() == 0 ? m_changes->EarlierIndex : m_index);
    switch (role) {
    case Qt::DisplayRole:
        // Column 2 words the change (empty when the same); columns 0 and 1 give the earlier and
        // the current test's figure.
        return index.column() == 2 ? ChangeText(m_context, change)
                                   : JudgementText(m_context, f, judgement);
    case HistoryChangeRole:
        return int(change);
    case Qt::BackgroundRole:
        // The earlier figure stays uncoloured; the current figure and the change get the change's
        // background.
        return index.column() == 0 ? QVariant() : HistoryChangeBrush(change);
    case Qt::ForegroundRole:
        // Columns 0 and 1 get the red or green of their own figure; the change column keeps the
        // default colour.
        return index.column() == 2 ? QVariant() : JudgementColour(f, judgement);
    default:
        return QVariant();
    }
}
