// The 8-bit code pages of the stored texts: Windows-1252 for every user-visible text, Windows-1250
// for the Polish class names. Conversion happens only at the edges (serial bytes, blobs, files).
#pragma once

#include <QByteArray>
#include <QString>

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252 (0x81, 0x83, 0x88,
// 0x90 and 0x98 in Windows-1250); they decode to the C1 control of the same number, so every byte
// survives a round trip. A character that the code page cannot hold is written as '?'.
QString FromCp1252(const QByteArray &bytes);
QByteArray ToCp1252(const QString &text);
// ToCp1252(text) appended to bytes, without a byte array of its own.
void AppendCp1252(QByteArray &bytes, const QString &text);
QString FromCp1250(const QByteArray &bytes);
QByteArray ToCp1250(const QString &text);
// Windows-1251 (Cyrillic), as the tables of Russian stations hold their texts; byte 0x98 has no
// character.
QString FromCp1251(const QByteArray &bytes);
QByteArray ToCp1251(const QString &text);

// The three code pages by their Windows number, for texts whose code page depends on where they
// are kept (the language of a station).
enum class CodePage { Windows1250 = 1250, Windows1251 = 1251, Windows1252 = 1252 };
QString FromCodePage(const QByteArray &bytes, CodePage codePage);
QByteArray ToCodePage(const QString &text, CodePage codePage);
// Whether the code page has a byte for every character of the text, so that it is read back as
// it was written.
bool CodePageHolds(const QString &text, CodePage codePage);
