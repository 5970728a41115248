// A report canvas that draws nothing and records every call, so tests can read back what a report
// drew: this text, this font and colour, at this pixel.
#pragma once

#include "canvas/statefulcanvas.h"

#include <QRectF>
#include <vector>

struct RecordedText {
    int seq = 0; // order of the call among all recorded calls
    int x = 0;
    int y = 0;
    QString text;
    CanvasFont font;
    TColor brush = Colours::White;
    int width = 0; // measured with the font at the canvas resolution
    int height = 0;
};

struct RecordedLine {
    int seq = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    TColor colour = Colours::Black;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

struct RecordedRect {
    int seq = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool framed = false; // rectangle(): framed with the pen; fillRect(): fill only
    TColor fill = Colours::White;
    TColor frame = Colours::Black;
    int frameWidth = 1;
};

struct RecordedImage {
    int seq = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString file; // the picture's file name, when the drawer named it (QImage text "file")
};

class RecordingCanvas : public StatefulCanvas {
public:
    // dpi: the resolution of the surface this canvas stands for (96 for a screen preview).
    explicit RecordingCanvas(int dpi = 96);

    void textOut(int x, int y, const QString &text) override;
    void lineTo(int x, int y) override;
    void rectangle(int left, int top, int right, int bottom) override;
    void fillRect(int left, int top, int right, int bottom, TColor colour) override;
    void drawImage(int x, int y, const QImage &image) override;
    // Recorded as the image drawn at the target, of the target's size; not resampled.
    void drawPicture(const QRect &target, const QImage &picture) override;

    int dpi() const { return m_dpiY; }
    const std::vector<RecordedText> &texts() const { return m_texts; }
    const std::vector<RecordedLine> &lines() const { return m_lines; }
    const std::vector<RecordedRect> &rects() const { return m_rects; }
    const std::vector<RecordedImage> &images() const { return m_images; }

    // Lookups for tests: every recorded text equal to text, the first one (or null), the first
    // image of a file (or null).
    std::vector<const RecordedText *> findTexts(const QString &text) const;
    const RecordedText *findText(const QString &text) const;
    const RecordedImage *findImage(const QString &file) const;
    bool empty() const;

    // Where a recorded text's cell lands on the surface: its drawn place and size mapped by the
    // page scale (the recorded x, y and width are those of the unscaled page).
    QRectF onPage(const RecordedText &text) const;

private:
    int m_seq = 0;
    std::vector<RecordedText> m_texts;
    std::vector<RecordedLine> m_lines;
    std::vector<RecordedRect> m_rects;
    std::vector<RecordedImage> m_images;
};
