/*
 * Draws a picture by resampling it to the target's size, then drawing it unscaled.
 */
#include "canvas/canvas.h"

#include "canvas/reportpicture.h"

void ReportCanvas::drawPicture(const QRect &target, const QImage &picture) {
    drawImage(target.left(), target.top(), Resampled(picture, target.size()));
}
