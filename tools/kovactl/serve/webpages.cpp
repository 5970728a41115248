/*
 * Builds the HTML bodies that StationReader wraps with Page: the test list, the search form with
 * its results, one test's page and a vehicle's history. A test's page is assembled from sections
 * over state.decoded: verdicts from FiguresOfTest, customer and vehicle header lines, figure
 * tables, the chart with curve-report links, and report links. Section drops any section without
 * content. The history body reads cells, colours and changes from the same table and comparison
 * models the application uses and turns their brushes into CSS classes. Text is escaped with Html
 * where it enters markup, while Cell and TestLink take text that is already HTML.
 */
#include "webpages.h"

#include "app/appstate.h"
#include "app/historytable.h"
#include "app/reportservice.h"
#include "app/vehiclehistory.h"
#include "evaluation/evaluate.h"
#include "webhtml.h"

#include <QBrush>
#include <QColor>
#include <QRegularExpression>

namespace {

// Two-digit years, for example 05.03.24. An invalid date shows as an empty cell.
QString DateText(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yy")) : QString();
}

QString TimeText(const QTime &time) {
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

// Only "j" counts as filed. Any other value, including an empty one, shows as unprocessed.
QString StateText(const ReportContext &context, const QString &bearbeitet) {
    return context.Text(bearbeitet == QLatin1String("j") ? txtHistoryFiled : txtHistoryUnprocessed);
}

// text is inserted as it stands, so callers pass escaped HTML. An empty class gives a bare td.
QString Cell(const QString &text, const QString &cssClass = QString()) {
    return cssClass.isEmpty() ? QStringLiteral("<td>%1</td>").arg(text)
                              : QStringLiteral("<td class=\"%1\">%2</td>").arg(cssClass, text);
}

QString HeaderRow(const QStringList &titles) {
    QString row = QStringLiteral("<tr>");
    for (const QString &title : titles)
        row += QStringLiteral("<th>%1</th>").arg(Html(title));
    return row + QStringLiteral("</tr>");
}

QString TestLink(int32_t id, const QString &text) {
    return QStringLiteral("<a href=\"/tests/%1\">%2</a>").arg(id).arg(text);
}

// The registration in HistoryRegistration's form, percent-encoded so that no character of it can
// split the path.
QString HistoryLink(const QString &registration) {
    return QStringLiteral("/vehicles/%1/history").arg(UrlPart(HistoryRegistration(registration)));
}

// The CSS class of a history cell's colour (a failing figure red, a passing verdict green) and of
// its change against the earlier test.
QString JudgementClass(const QVariant &foreground) {
    // Only exactly red and exactly dark green map to a class. Any other colour, or a value that is
    // not a brush, gives none.
    if (!foreground.canConvert<QBrush>())
        return QString();
    const QColor colour = foreground.value<QBrush>().color();
    if (colour == QColor(Qt::red))
        return QStringLiteral("fail");
    if (colour == QColor(Qt::darkGreen))
        return QStringLiteral("pass");
    return QString();
}

// No change, or any value other than Better and Worse, gives no class.
QString ChangeClass(std::optional<HistoryChange> change) {
    if (change == HistoryChange::Better)
        return QStringLiteral("better");
    if (change == HistoryChange::Worse)
        return QStringLiteral("worse");
    return QString();
}

QString VerdictClass(HistoryVerdict verdict) {
    switch (verdict) {
    case HistoryVerdict::Passed:
        return QStringLiteral("pass");
    case HistoryVerdict::Failed:
        return QStringLiteral("fail");
    case HistoryVerdict::NotJudged:
        break;
    }
    return QString();
}

QString BandText(const ReportContext &context, DiffBand band) {
    switch (band) {
    case DiffBand::OK:
        return context.Text(txtVerdictOk);
    case DiffBand::AtLimit:
        return context.Text(txtVerdictAtLimit);
    case DiffBand::NotOk:
        break;
    }
    // Any band that is neither OK nor AtLimit gets the not-OK text. BandClass below falls back to
    // "fail" in the same way.
    return context.Text(txtVerdictNotOk);
}

QString BandClass(DiffBand band) {
    switch (band) {
    case DiffBand::OK:
        return QStringLiteral("pass");
    case DiffBand::AtLimit:
        return QStringLiteral("limit");
    case DiffBand::NotOk:
        break;
    }
    return QStringLiteral("fail");
}

// Text lines of the report, those left empty dropped, in one block.
QString Lines(std::initializer_list<const QString *> lines) {
    // Blank and whitespace-only lines are skipped. The others are joined with newlines, which the
    // pre-wrap style of "lines" keeps as line breaks. If nothing is left, the empty result makes
    // Section drop the whole section.
    QStringList shown;
    for (const QString *line : lines)
        if (!line->trimmed().isEmpty())
            shown << Html(*line);
    if (shown.isEmpty())
        return QString();
    return QStringLiteral("<div class=\"lines\">%1</div>").arg(shown.join(QLatin1Char('\n')));
}

// Empty content gives no output at all, so a section without content shows no heading either.
QString Section(const QString &title, const QString &content) {
    if (content.isEmpty())
        return QString();
    return QStringLiteral("<section><h2>%1</h2>%2</section>\n").arg(Html(title), content);
}

QString VerdictsSection(const AppState &state, const EvaluatedTest &evaluated,
                        const LoadedTestInfo &loaded) {
    const ReportContext &context = state;
    // A default Said is passed when the test decoded without error.
    const HistoryFigures f = FiguresOfTest(state.decoded, evaluated, state.countryVariant,
                                           loaded.decodeError.value_or(Said()));
    QString rows;
    const auto row = [&rows](const QString &name, const QString &value, const QString &cssClass) {
        rows += QStringLiteral("<tr><th>%1</th>%2</tr>").arg(Html(name), Cell(value, cssClass));
    };
    row(context.Text(txtHistoryVerdict), Html(HistoryVerdictText(context, f.Verdict)),
        VerdictClass(f.Verdict));
    // Captions in the same order as f.Brakes: front axle, rear axle, parking brake. Brakes not
    // present get no row.
    const LangRow brakes[BrakeCount] = {txtHistoryFrontAxle, txtHistoryRearAxle,
                                        txtHistoryParkingBrake};
    for (int b = 0; b < BrakeCount; ++b) {
        const HistoryBrake &brake = f.Brakes[size_t(b)];
        if (!brake.Present)
            continue;
        row(context.Text(brakes[b]),
            Html(HistoryBrakeText(brake)) + QStringLiteral(" &ndash; ") +
                Html(BandText(context, brake.Band)),
            BandClass(brake.Band));
    }
    // Deceleration rows need a weighed test, and the parking row also needs a parking measurement.
    if (f.Weighed) {
        row(context.Text(txtHistoryDecel), Html(HistoryDecelText(f, false, state.countryVariant)),
            f.ServiceDecelOk ? QStringLiteral("pass") : QStringLiteral("fail"));
        if (f.ParkingMeasured)
            row(context.Text(txtHistoryParkDecel),
                Html(HistoryDecelText(f, true, state.countryVariant)),
                f.ParkDecelOk ? QStringLiteral("pass") : QStringLiteral("fail"));
    }
    QString section = QStringLiteral("<div class=\"box\"><table>%1</table></div>").arg(rows);
    // A decode error is shown below the verdicts, so readers know the figures are partial.
    if (loaded.decodeError)
        section +=
            QStringLiteral("<p class=\"fail\">%1</p>").arg(Html(state.Worded(*loaded.decodeError)));
    return Section(context.Text(txtHistoryVerdict), section);
}

// The brake table of the numeric report: the seven measuring points of each brake present.
QString BrakeTables(const DecodedTest &d) {
    if (!d.BrakeSectionsFound)
        return QString();
    QString tables;
    const struct {
        bool present;
        const QString *title;
        Brake brake;
    } brakes[] = {{d.FrontBrakePresent, &d.FrontAxleLabel, Brake::Front},
                  {d.RearBrakePresent, &d.RearAxleLabel, Brake::Rear},
                  {d.ParkingBrakePresent, &d.ParkingBrakeLabel, Brake::Parking}};
    for (const auto &b : brakes) {
        if (!b.present)
            continue;
        const BrakeTableRecord &t = d.BrakeTable[size_t(b.brake)];
        const bool parking = b.brake == Brake::Parking;
        // Columns are left, difference, pedal and right; the parking brake has no pedal column.
        // Each row below fills its cells in the same order.
        QStringList titles{d.LeftLabel, d.DiffLabel};
        if (!parking)
            titles << d.PedalLabel;
        titles << d.RightLabel;
        QString rows;
        for (int k = 0; k < BrakePoints; ++k) {
            rows += QStringLiteral("<tr>") + Cell(QString::number(t.Left[size_t(k)]), "num") +
                    Cell(QString::number(t.Diff[size_t(k)]), "num");
            if (!parking)
                rows += Cell(QString::number(t.Pedal[size_t(k)]), "num");
            rows += Cell(QString::number(t.Right[size_t(k)]), "num") + QStringLiteral("</tr>");
        }
        tables += QStringLiteral("<div><h3>%1</h3><div class=\"box\"><table>%2%3</table></div>"
                                 "</div>")
                      .arg(Html(b.title->trimmed()), HeaderRow(titles), rows);
    }
    return QStringLiteral("<div class=\"grid\">%1</div>").arg(tables);
}

QString SuspensionTable(const DecodedTest &d) {
    if (!d.SuspensionFound)
        return QString();
    QString rows;
    // All suspension blocks go into one table. A row is shown only when at least one side is not
    // blank.
    for (const SuspensionBlock &block : d.Suspension)
        for (size_t k = 0; k < block.Left.size(); ++k)
            if (!block.Left[k].trimmed().isEmpty() || !block.Right[k].trimmed().isEmpty())
                rows +=
                    QStringLiteral("<tr>%1%2</tr>")
                        .arg(Cell(Html(block.Left[k]), "num"), Cell(Html(block.Right[k]), "num"));
    return QStringLiteral("<h3>%1</h3><div class=\"box\"><table>%2%3</table></div>")
        .arg(Html(d.SuspensionTitle.trimmed()),
             HeaderRow({d.SuspensionLeftLabel, d.SuspensionRightLabel}), rows);
}

QString FiguresSection(const ReportContext &context, const DecodedTest &d) {
    QString figures = BrakeTables(d);
    if (d.WeightFound)
        figures += Lines({&d.AxleWeightTitle1, &d.AxleWeightLine1, &d.AxleWeightLine2,
                          &d.AxleWeightTitle2, &d.AxleWeightLine3, &d.AxleWeightLine4,
                          &d.TotalWeightTitle, &d.TotalWeightText});
    if (d.ToeFound)
        figures +=
            Lines({&d.ToeTitle, &d.ToeFrontValueLine, &d.ToeFrontTargetLine, &d.ToeFrontSpeedLine,
                   &d.ToeRearValueLine, &d.ToeRearTargetLine, &d.ToeRearSpeedLine});
    if (d.TyreFound)
        figures += Lines(
            {&d.TyreFrontLine, &d.TyreFrontTargetLine, &d.TyreRearLine, &d.TyreRearTargetLine});
    if (d.AbsFound)
        figures += Lines({&d.AbsTitle, &d.AbsCircuitLabel, &d.AbsFrequencies});
    figures += SuspensionTable(d);
    // The check block appears only when at least two of the title and its lines are non-blank, so
    // a title with no checks shows nothing.
    std::vector<const QString *> checks{&d.CheckTitle};
    for (const QString &line : d.CheckList)
        checks.push_back(&line);
    QStringList shown;
    for (const QString *line : checks)
        if (!line->trimmed().isEmpty())
            shown << Html(*line);
    if (shown.size() > 1)
        figures += QStringLiteral("<div class=\"lines\">%1</div>").arg(shown.join('\n'));
    return Section(context.Text(txtWebFigures), figures);
}

QString ReportLinks(const ReportContext &context, int32_t id) {
    // Each report kind gets a PDF and a PNG link; kind names the report in the query.
    const std::pair<const char *, LangRow> kinds[] = {
        {"numeric", txtPopupNumeric}, {"curves", txtPopupCurves}, {"bars", txtPopupBars}};
    QString items;
    for (const auto &[kind, caption] : kinds)
        items += QStringLiteral("<li>%1: <a href=\"/tests/%2/report.pdf?kind=%3\">PDF</a> &middot; "
                                "<a href=\"/tests/%2/report.png?kind=%3\">PNG</a></li>")
                     .arg(Html(context.Text(caption)))
                     .arg(id)
                     .arg(QLatin1String(kind));
    return Section(context.Text(txtWebReports),
                   QStringLiteral("<ul class=\"links\">%1</ul>").arg(items));
}

QString ChartSection(const ReportContext &context, int32_t id, const DecodedTest &d) {
    if (!d.BrakeSectionsFound)
        return QString();
    // Each caption is paired with the curves value its link passes. The list shows them in this
    // order, not by value.
    const std::pair<int, LangRow> selections[] = {{1, txtPopupFrontRear},
                                                  {3, txtPopupFrontBrake},
                                                  {4, txtPopupRearBrake},
                                                  {2, txtPopupParkingBrake}};
    QString links;
    // The & between query parameters is written as &amp; because the URL sits inside an HTML
    // attribute.
    for (const auto &[curves, caption] : selections)
        links += QStringLiteral("<li><a href=\"/tests/%1/report.pdf?kind=curves&amp;curves=%2\">"
                                "%3</a></li>")
                     .arg(id)
                     .arg(curves)
                     .arg(Html(context.Text(caption)));
    return Section(context.Text(txtTabCurves),
                   QStringLiteral("<img class=\"chart\" src=\"/tests/%1/chart.png\" alt=\"%2\">"
                                  "<ul class=\"links\">%3</ul>")
                       .arg(id)
                       .arg(Html(context.Text(txtTabCurves)), links));
}

} // namespace

QString TestListBody(const ReportContext &context, const std::vector<ListedTest> &tests,
                     const QString &moreLink) {
    // With no tests there is no table and no "more" link, only the message.
    if (tests.empty())
        return QStringLiteral("<p class=\"empty\">%1</p>").arg(Html(context.Text(txtWebNoTests)));
    QString rows;
    for (const ListedTest &t : tests)
        rows += QStringLiteral("<tr>") +
                Cell(TestLink(t.Id, Html(t.Kennzeichen.trimmed().isEmpty() ? QStringLiteral("-")
                                                                           : t.Kennzeichen))) +
                Cell(Html(DateText(t.Datum))) + Cell(Html(TimeText(t.Uhrzeit))) +
                Cell(Html(t.AuftragsNr)) + Cell(Html(StateText(context, t.Bearbeitet))) +
                Cell(QString::number(t.Id), QStringLiteral("num")) + QStringLiteral("</tr>\n");
    QString body = QStringLiteral("<div class=\"box\"><table>%1\n%2</table></div>")
                       .arg(HeaderRow({context.Text(txtColRegNo), context.Text(txtColDate),
                                       context.Text(txtColTime), context.Text(txtColOrderNo),
                                       context.Text(txtHistoryState), context.Text(txtWebTestNo)}),
                            rows);
    // The link is built here from a route and an Id, so plain HTML escaping is enough for the
    // attribute.
    if (!moreLink.isEmpty())
        body += QStringLiteral("<a class=\"more\" href=\"%1\">%2</a>")
                    .arg(moreLink.toHtmlEscaped(), Html(context.Text(txtWebMore)));
    return body;
}

QString SearchBody(const ReportContext &context, const QString &text,
                   const std::vector<ListedTest> &found) {
    QString body = QStringLiteral("<form action=\"/search\" method=\"get\"><p>"
                                  "<input type=\"search\" name=\"q\" maxlength=\"40\" value=\"%1\" "
                                  "aria-label=\"%2\" placeholder=\"%2\"> <button>%3</button></p>"
                                  "</form>\n")
                       .arg(Html(text), Html(context.Text(txtWebSearchHint)),
                            Html(context.Text(txtWebSearch)));
    // Results appear only after a search. Empty text shows just the form, without a "no tests"
    // message.
    if (!text.isEmpty())
        body += TestListBody(context, found, QString());
    return body;
}

QString TestBody(const AppState &state, const EvaluatedTest &evaluated,
                 const LoadedTestInfo &loaded) {
    const ReportContext &context = state;
    const DecodedTest &d = state.decoded;
    const int32_t id = loaded.row.Id;
    QString body;
    // Test date, state, and a link to the vehicle's history.
    body +=
        QStringLiteral("<p>%1 &middot; %2 &middot; <a href=\"%3\">%4</a></p>\n")
            .arg(Html(loaded.labels.laTestDatum), Html(StateText(context, loaded.row.Bearbeitet)),
                 HistoryLink(loaded.row.Kennzeichen).toHtmlEscaped(),
                 Html(context.Text(txtHistoryTitle)));
    body += VerdictsSection(state, evaluated, loaded);
    body += QStringLiteral("<div class=\"grid\">");
    body += Section(context.Text(txtHdrCustomer),
                    Lines({&d.HeaderOrder, &d.HeaderDate, &d.HeaderTime, &d.HeaderName,
                           &d.HeaderStreet, &d.HeaderTown, &d.HeaderPhone}));
    body += Section(
        context.Text(txtHdrVehicle),
        Lines({&d.HeaderPlate, &d.HeaderMake, &d.HeaderModel, &d.HeaderChassis, &d.HeaderMileage,
               &d.HeaderInspection, &d.HeaderEmission, &d.HeaderService}));
    body += QStringLiteral("</div>\n");
    body += FiguresSection(context, d);
    body += ChartSection(context, id, d);
    body += ReportLinks(context, id);
    return body;
}

QString HistoryBody(const ReportContext &context, VehicleHistory &history, int from, int count) {
    // A from at or beyond the history's size, for example from=40 with 35 tests, shows the
    // no-tests message.
    if (from >= history.size())
        return QStringLiteral("<p class=\"empty\">%1</p>").arg(Html(context.Text(txtWebNoTests)));
    HistoryTableModel table(history, context);
    QStringList titles;
    for (int c = 0; c < HistoryColumnCount; ++c)
        titles << table.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // For example, with 35 tests and count 20: from 0 shows rows 0..19 and links ?from=20; from 20
    // shows rows 20..34 and no link.
    const int end = std::min(history.size(), from + count);
    QString rows;
    QString comparisons;
    for (int r = from; r < end; ++r) {
        const int32_t id = history.row(r).Id;
        // Each row's id, "t" followed by the test Id, can be used as an anchor in a link.
        rows += QStringLiteral("<tr id=\"t%1\">").arg(id);
        for (int c = 0; c < HistoryColumnCount; ++c) {
            const QModelIndex index = table.index(r, c);
            QString text = Html(table.cellText(r, c));
            if (c == ColDate)
                text = TestLink(id, text);
            // The "." pattern drops the empty class names, so a cell with neither class gets no
            // class attribute and no stray spaces.
            const QStringList classes =
                QStringList{JudgementClass(table.data(index, Qt::ForegroundRole)),
                            ChangeClass(table.cellChange(r, c))}
                    .filter(QRegularExpression(QStringLiteral(".")));
            rows += Cell(text, classes.join(QLatin1Char(' ')));
        }
        rows += QStringLiteral("</tr>\n");
        // A re-test beside the test it repeats.
        RetestComparisonModel comparison(history, context);
        comparison.showTest(r);
        if (!comparison.isRetest())
            continue;
        const int earlier = history.earlierTest(r);
        QStringList heads{QString()};
        for (int c = 0; c < comparison.columnCount(); ++c)
            heads << comparison.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QString compared;
        for (int k = 0; k < comparison.rowCount(); ++k) {
            compared +=
                QStringLiteral("<tr><th>%1</th>")
                    .arg(Html(comparison.headerData(k, Qt::Vertical, Qt::DisplayRole).toString()));
            for (int c = 0; c < comparison.columnCount(); ++c) {
                const QModelIndex index = comparison.index(k, c);
                const QVariant background = comparison.data(index, Qt::BackgroundRole);
                QString cssClass;
                // Any background brush marks a change. It is "better" only when it equals the
                // Better brush, and "worse" otherwise.
                if (background.canConvert<QBrush>())
                    cssClass = background == HistoryChangeBrush(HistoryChange::Better)
                                   ? QStringLiteral("better")
                                   : QStringLiteral("worse");
                compared +=
                    Cell(Html(comparison.data(index, Qt::DisplayRole).toString()), cssClass);
            }
            compared += QStringLiteral("</tr>");
        }
        // Each heading links both the re-test and the earlier test it repeats, by their dates.
        comparisons +=
            QStringLiteral("<h3>%1 &ndash; %2</h3><div class=\"box\"><table>%3%4"
                           "</table></div>\n")
                .arg(TestLink(id, Html(table.cellText(r, ColRetest))),
                     TestLink(history.row(earlier).Id, Html(HistoryDateText(history.row(earlier)))),
                     HeaderRow(heads), compared);
    }
    QString body = QStringLiteral("<div class=\"box\"><table>%1\n%2</table></div>\n")
                       .arg(HeaderRow(titles), rows);
    if (end < history.size())
        body += QStringLiteral("<a class=\"more\" href=\"%1?from=%2\">%3</a>\n")
                    .arg(HistoryLink(history.registration()).toHtmlEscaped())
                    .arg(end)
                    .arg(Html(context.Text(txtWebMore)));
    // The re-test section appears only if at least one shown row is a re-test.
    if (!comparisons.isEmpty())
        body += Section(context.Text(txtHistoryRetest), comparisons);
    return body;
}
