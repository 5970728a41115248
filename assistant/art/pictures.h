// The report pictures, one drawing function each. Every function draws inside box (centimetres,
// already clear of the picture's white margin) on a white, antialiased painter.
#pragma once

#include <QPainter>
#include <QRectF>

namespace Art {

// Header of every report.
void DrawLogo(QPainter &p, const QRectF &box);
void DrawOrder(QPainter &p, const QRectF &box);
void DrawClock(QPainter &p, const QRectF &box);
void DrawCalendar(QPainter &p, const QRectF &box);
void DrawCustomer(QPainter &p, const QRectF &box);
void DrawVehicle(QPainter &p, const QRectF &box);
void DrawInspectionSeal(QPainter &p, const QRectF &box);

// Stations of the numeric report.
void DrawBrakeTest(QPainter &p, const QRectF &box);
void DrawToe(QPainter &p, const QRectF &box);
void DrawTyreProfile(QPainter &p, const QRectF &box);
void DrawAbs(QPainter &p, const QRectF &box);
void DrawSuspension(QPainter &p, const QRectF &box);
void DrawCheckList(QPainter &p, const QRectF &box);
void DrawBars(QPainter &p, const QRectF &box);
void DrawCurves(QPainter &p, const QRectF &box);

// Brakes and axles: section headings and the graphic reports.
void DrawFrontAxle(QPainter &p, const QRectF &box);
void DrawRearAxle(QPainter &p, const QRectF &box);
void DrawBothAxles(QPainter &p, const QRectF &box);
void DrawParkingBrake(QPainter &p, const QRectF &box);
void DrawBrakeCurvesTitle(QPainter &p, const QRectF &box);
void DrawBrakeBarsTitle(QPainter &p, const QRectF &box);

} // namespace Art
