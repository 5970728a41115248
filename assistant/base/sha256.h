// SHA-256 of a byte string. The journal hashes every stored byte when it is verified, so the
// digest is computed with the processor's SHA instructions where it has them (x86-64 with SHA
// extensions), and with Qt's portable implementation otherwise; both give the same digest.
#pragma once

#include <QByteArray>

// The 32-byte digest of the bytes.
QByteArray Sha256(const QByteArray &bytes);

// True when Sha256 runs on the processor's SHA instructions.
bool Sha256UsesProcessorInstructions();
