/*
 * Loads report pictures from user files and fits them to a drawing surface. LoadReportPicture
 * reads the file's bytes and compares their count with what BmpBytesNeeded derives from the bitmap
 * headers, so a truncated bitmap is rejected before QImage decodes it. AtPageSize chains
 * SizeOnPage and Resampled so a picture keeps its physical size on a surface of another
 * resolution. ReportPictures::Get keeps decoded pictures by path and reuses one until the file's
 * size or modification time changes.
 */
#include "canvas/reportpicture.h"

#include "base/error.h"
#include "base/rounding.h"
#include "base/userfile.h"
#include "settings/say.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// BMP compression values whose pixel rows are stored plainly, so their length follows from the
// header.
constexpr quint32 BmpUncompressed = 0;
constexpr quint32 BmpBitFields = 3;
// The file header that comes before the info header is 14 bytes long, so the info header's size
// field starts at this offset.
constexpr qsizetype BmpFileHeader = 14;

QString Native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

// The number of bytes a bitmap file needs by its own headers, or 0 when that cannot be told
// (not a BMP, a compressed one); a file shorter than that is cut short.
qint64 BmpBytesNeeded(const QByteArray &bytes) {
    // 26 bytes hold the file header plus the 12-byte core header, so every read in the core branch
    // stays inside the buffer.
    if (bytes.size() < BmpFileHeader + 12 || !bytes.startsWith("BM"))
        return 0;
    const auto u16 = [&bytes](qsizetype at) {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    };
    const auto u32 = [&bytes](qsizetype at) {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    };
    const qint64 declared = u32(2); // the whole file, as written
    const qint64 offset = u32(10);  // where the pixel rows start
    const quint32 infoSize = u32(BmpFileHeader);
    qint64 width = 0, height = 0, bits = 0;
    quint32 compression = BmpUncompressed;
    // Core headers store width, height and bit count as 16-bit fields at offsets 18, 20 and 24.
    if (infoSize == 12) { // the old core header
        width = u16(18);
        height = u16(20);
        bits = u16(24);
    } else if (infoSize >= 40 && bytes.size() >= BmpFileHeader + 40) {
        width = qint32(u32(18));
        // A negative height marks rows stored top-down, so only its magnitude counts toward the
        // length.
        height = std::abs(qint64(qint32(u32(22))));
        bits = u16(28);
        compression = u32(30);
    } else {
        // An unknown header size gives no row layout, so only the size the file declares is
        // checked.
        return declared;
    }
    if (compression != BmpUncompressed && compression != BmpBitFields)
        return declared;
    // Each row is padded to whole 32-bit words: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes.
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    // The larger of the two is required, so a file short of either its declared size or its pixel
    // rows counts as cut short.
    return std::max(declared, offset + rowBytes * height);
}

} // namespace

QImage LoadReportPicture(const QString &path) {
    const UserFileRead read = ReadUserFile(path, MaxReportPictureBytes);
    const QByteArray &bytes = read.bytes;
    const qint64 needed = BmpBytesNeeded(bytes);
    // The length check runs only after a successful read, so a failed read is reported as
    // unreadable instead.
    if (read.ok() && bytes.size() < needed)
        throw KovaError(Say(txtPictureCutShort, Native(path), bytes.size(), needed));
    QImage image;
    if (!read.ok() || !image.loadFromData(bytes))
        throw KovaError(Say(txtPictureUnreadable, Native(path)));
    return image;
}

QSize SizeOnPage(QSize pixels, double pictureDpi, double pageDpiX, double pageDpiY) {
    const auto side = [pictureDpi](int count, double pageDpi) {
        // The length is kept across resolutions: 300 pixels made at 300 dpi become 600 on a 600
        // dpi surface and 96 on a 96 dpi one. At least one pixel is kept per side, so a tiny
        // picture never vanishes.
        return std::max(1, int(RoundHalfEven(count * pageDpi / pictureDpi)));
    };
    return {side(pixels.width(), pageDpiX), side(pixels.height(), pageDpiY)};
}

QImage Resampled(const QImage &picture, QSize size) {
    // A picture already at the target size is returned as it is, so it is drawn pixel for pixel
    // without filtering.
    if (size == picture.size())
        return picture;
    QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Each text is copied across, so the "file" name set by Get is still there on the scaled
    // image.
    for (const QString &key : picture.textKeys())
        scaled.setText(key, picture.text(key));
    return scaled;
}

QImage AtPageSize(const QImage &picture, double pictureDpi, double pageDpiX, double pageDpiY) {
    return Resampled(picture, SizeOnPage(picture.size(), pictureDpi, pageDpiX, pageDpiY));
}

const QImage &ReportPictures::Get(const QString &path, const QString &name) {
    const QFileInfo info(path);
    const qint64 size = info.size();
    const qint64 modifiedMs = info.lastModified().toMSecsSinceEpoch();
    // A cached entry is used only when both size and modification time match what the file shows
    // now.
    const auto found = m_held.find(path);
    if (found != m_held.end() && found->second.size == size &&
        found->second.modifiedMs == modifiedMs)
        return found->second.picture;
    // If loading throws, nothing has been stored yet, so a failing file is read again at every
    // call.
    QImage picture = LoadReportPicture(path);
    picture.setText(QStringLiteral("file"), name);
    // operator[] reuses the path's entry on a reload; references into a std::map stay valid when
    // other paths are inserted.
    Held &held = m_held[path];
    held = {size, modifiedMs, std::move(picture)};
    return held.picture;
}
