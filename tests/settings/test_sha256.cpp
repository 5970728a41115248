// The journal's SHA-256 gives the standard digest for every length around the block edges and
// for long inputs, whether it runs on the processor's SHA instructions or not.
#include "base/sha256.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

TEST(Sha256, KnownDigests) {
    const std::pair<QByteArray, const char *> known[] = {
        {QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {QByteArray(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &[bytes, digest] : known)
        EXPECT_EQ(Sha256(bytes).toHex(), QByteArray(digest)) << bytes.size() << " bytes";
}

TEST(Sha256, EqualsThePortableDigestAtEveryLengthAroundTheBlocks) {
    // Where the padding fits the last block, where it needs one more, and several blocks.
    for (qsizetype size = 0; size <= 300; ++size) {
        const QByteArray bytes = RandomBytes(size, quint32(size) + 1);
        ASSERT_EQ(Sha256(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256))
            << size << " bytes";
    }
    const QByteArray large = RandomBytes(3 * 1024 * 1024 + 17, 7);
    EXPECT_EQ(Sha256(large), QCryptographicHash::hash(large, QCryptographicHash::Sha256));
    // Say which path this machine tested.
    RecordProperty("processor_instructions", Sha256UsesProcessorInstructions() ? "yes" : "no");
}
