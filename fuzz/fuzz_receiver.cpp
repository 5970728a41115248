// The frame receiver with test capture on arbitrary byte streams, cut into arbitrary poll
// chunks. Finished tests are stored in a real SQLite database in a temporary folder.
//
// Input: one byte n, then n % 8 chunk-size bytes (used in turn, again and again), then the
// stream. No chunk-size byte means whole polls of PollChunkSize bytes.
#include "base/error.h"
#include "decode/curveset.h"
#include "fuzzsupport.h"
#include "link/capturestate.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/schema.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

namespace {

// Chunk sizes: 1 to 248 bytes, or one of a few that cross the poll size and the buffer.
int ChunkSize(uint8_t byte) {
    const int large[] = {FrameReceiver::PollChunkSize - 1, FrameReceiver::PollChunkSize,
                         FrameReceiver::PollChunkSize + 1, 3 * FrameReceiver::PollChunkSize,
                         FrameReceiver::BufferSize - 1,    FrameReceiver::BufferSize,
                         FrameReceiver::BufferSize + 7};
    return byte < 249 ? byte + 1 : large[byte - 249];
}

class CountingPrinter : public NewTestPrinter {
public:
    void PrintNewTest(int32_t) override { ++printed; }
    int printed = 0;
};

// The database, open for the whole run.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<KovaDatabase> database;
    std::unique_ptr<KovaTable> messungen;

    Store() {
        if (!dir.isValid())
            std::abort();
        database = std::make_unique<KovaDatabase>(dir.filePath(QStringLiteral("kovadb")));
        messungen = std::make_unique<KovaTable>(*database, MessungenTable());
        messungen->open();
    }
    // Removes the tests stored by one input, so the table stays small.
    void clear() {
        messungen->close();
        KovaQuery query(*database);
        query.setSql(QStringLiteral("DELETE FROM Messungen"));
        query.execSql();
        messungen->open();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Store *store = new Store;

    FuzzInput in(data, size);
    std::vector<int> chunks;
    for (int n = in.takeByte() % 8; n > 0; --n)
        chunks.push_back(ChunkSize(in.takeByte()));
    if (chunks.empty())
        chunks.push_back(FrameReceiver::PollChunkSize);
    const QByteArray stream = in.rest();

    auto capture = std::make_unique<CaptureState>();
    auto curves = std::make_unique<CurveSet>();
    CountingPrinter printer;
    TestCapture handler(*capture, *curves, *store->messungen, &printer,
                        [] { return QDateTime(QDate(2024, 3, 10), QTime(14, 5, 33)); });
    int dropped = 0;
    handler.setDropNotice([&](const Said &) { ++dropped; });
    FrameReceiver receiver(handler);

    const auto *bytes = reinterpret_cast<const uint8_t *>(stream.constData());
    size_t chunk = 0;
    for (int at = 0; at < stream.size(); ++chunk) {
        const int count = std::min(chunks[chunk % chunks.size()], int(stream.size()) - at);
        try {
            receiver.ReceiveBytes(bytes + at, count);
        } catch (const KovaError &) {
            // An engine error while storing reaches the error box; the next poll goes on.
        }
        at += count;
        // What the receiver promises its handler, between any two polls.
        if (receiver.ReceiveCount() < 0 || receiver.ReceiveCount() > FrameReceiver::BufferSize ||
            receiver.ReceiveBuffer()[receiver.ReceiveCount()] != 0)
            std::abort();
    }
    try {
        receiver.HandleWaitingFrames();
    } catch (const KovaError &) {
    }
    if (capture->PrintDataBytes > MaxCapturedTextBytes ||
        capture->CurveDataBytes > MaxCapturedTextBytes)
        std::abort();
    if (printer.printed > 0)
        store->clear();
    return 0;
}
