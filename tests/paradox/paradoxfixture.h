// Writes Paradox tables for the tests through pxlib's own writer: a .DB file and, when blob fields
// hold more than fits in the record, the blob file beside it. What the writer cannot be asked for
// (a code page other than 1252, a blob pointer that leads past the blob file's end) is patched
// into the written bytes afterwards.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

// pxlib's type codes, so the tests need not include its header.
namespace PxType {
constexpr int Alpha = 0x01, Date = 0x02, Short = 0x03, Long = 0x04, Currency = 0x05, Number = 0x06,
              Logical = 0x09, Memo = 0x0C, Blob = 0x0D, FmtMemo = 0x0E, Graphic = 0x10, Time = 0x14,
              Timestamp = 0x15, AutoInc = 0x16;
}

struct PxFieldSpec {
    QString name;
    int type = PxType::Alpha;
    int length = 0; // bytes in the record; a blob field holds length - 10 bytes of leader
};

// One cell: null unless something is set. Texts are bytes in the table's code page.
struct PxCell {
    enum Kind { Null, Bytes, Number, Date, Time, Timestamp, Logical } kind = Null;
    QByteArray bytes;
    double number = 0;
    QDate date;
    QTime time;
    bool flag = false;
    bool pointerPastEnd = false; // a blob whose pointer leads past the end of the blob file

    static PxCell text(const QByteArray &b) {
        return make(Bytes, [&](PxCell &c) { c.bytes = b; });
    }
    static PxCell num(double n) {
        return make(Number, [&](PxCell &c) { c.number = n; });
    }
    static PxCell day(const QDate &d) {
        return make(Date, [&](PxCell &c) { c.date = d; });
    }
    static PxCell clock(const QTime &t) {
        return make(Time, [&](PxCell &c) { c.time = t; });
    }
    static PxCell moment(const QDate &d, const QTime &t) {
        return make(Timestamp, [&](PxCell &c) {
            c.date = d;
            c.time = t;
        });
    }
    static PxCell logical(bool f) {
        return make(Logical, [&](PxCell &c) { c.flag = f; });
    }

private:
    template <typename Set> static PxCell make(Kind kind, Set set) {
        PxCell cell;
        cell.kind = kind;
        set(cell);
        return cell;
    }
};

using PxRow = std::vector<PxCell>;

// Writes the table (fails the running test when pxlib refuses). blobFile: the blob file's name
// beside it ("Messungen.MB"); empty: no blob file (blobs must then fit in their records).
void WriteParadoxTable(const QString &path, const std::vector<PxFieldSpec> &fields,
                       const std::vector<PxRow> &rows, int codePage = 1252,
                       const QString &blobFile = QString());
