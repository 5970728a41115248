/*
 * Appends each draw call to the list of its kind, stamped with a running number shared by all four
 * lists, so tests can check both what was drawn and in which order. Lookups scan in call order and
 * return pointers into the vectors, which a later call of the same kind may invalidate.
 */
#include "canvas/recordingcanvas.h"

RecordingCanvas::RecordingCanvas(int dpi) : StatefulCanvas(dpi) {}

void RecordingCanvas::textOut(int x, int y, const QString &text) {
    // Width and height are measured now, in the font in force at this call, so a later font change
    // does not alter the record.
    m_texts.push_back({++m_seq, x, y, text, m_font, m_brush, textWidth(text), textHeight(text)});
}

void RecordingCanvas::lineTo(int x, int y) {
    m_lines.push_back(
        {++m_seq, m_position.x(), m_position.y(), x, y, m_penColour, m_penWidth, m_penStyle});
    m_position = QPoint(x, y);
}

void RecordingCanvas::rectangle(int left, int top, int right, int bottom) {
    m_rects.push_back({++m_seq, left, top, right, bottom, true, m_brush, m_penColour, m_penWidth});
}

void RecordingCanvas::fillRect(int left, int top, int right, int bottom, TColor colour) {
    // A fill has no frame, so its frame colour repeats the fill and its frame width is 0.
    m_rects.push_back({++m_seq, left, top, right, bottom, false, colour, colour, 0});
}

void RecordingCanvas::drawImage(int x, int y, const QImage &image) {
    // The file name is empty unless the drawer set the image's "file" text.
    m_images.push_back({++m_seq, x, y, image.width(), image.height(), image.text("file")});
}

void RecordingCanvas::drawPicture(const QRect &target, const QImage &picture) {
    m_images.push_back(
        {++m_seq, target.x(), target.y(), target.width(), target.height(), picture.text("file")});
}

std::vector<const RecordedText *> RecordingCanvas::findTexts(const QString &text) const {
    std::vector<const RecordedText *> found;
    for (const RecordedText &t : m_texts)
        if (t.text == text)
            found.push_back(&t);
    return found;
}

const RecordedText *RecordingCanvas::findText(const QString &text) const {
    for (const RecordedText &t : m_texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

const RecordedImage *RecordingCanvas::findImage(const QString &file) const {
    for (const RecordedImage &i : m_images)
        if (i.file == file)
            return &i;
    return nullptr;
}

bool RecordingCanvas::empty() const {
    return m_texts.empty() && m_lines.empty() && m_rects.empty() && m_images.empty();
}

QRectF RecordingCanvas::onPage(const RecordedText &text) const {
    const QPointF origin(m_pageOrigin);
    // Scale 0.5 about origin (0, -100) maps a text at (200, 300) to (0, -100) + (200, 400) * 0.5 =
    // (100, 100), and an 80x20 cell to 40x10.
    const QPointF topLeft = origin + (QPointF(text.x, text.y) - origin) * m_pageScale;
    return {topLeft, QSizeF(text.width, text.height) * m_pageScale};
}
