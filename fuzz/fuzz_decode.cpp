// The decoding sequence with the curve data and the evaluation on arbitrary print-data and
// curve-data texts (input layout: fuzzsupport.h, DecodeInput). The decoded test is decoded
// again as a view does, and evaluated twice: both evaluations must agree.
#include "base/error.h"
#include "decode/decodingsequence.h"
#include "evaluation/evaluate.h"
#include "fuzzsupport.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    StartFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const DecodeInput input = SplitDecodeInput(data, size);
    std::unique_ptr<AppState> state = DecodedState(input);

    const EvaluatedTest first = Evaluate(*state, *state);
    try {
        RunDecodingSequence(*state, *state, LineText::FromBlob(input.printData),
                            LineText::FromBlob(input.curveData), DecodingRun::Repeat);
    } catch (const KovaError &) {
    }
    const EvaluatedTest second = Evaluate(*state, *state);
    // Evaluating reads the test and writes nothing: the same test gives the same maxima.
    if (first.CurveMaxima != second.CurveMaxima || first.EmployeeLine != second.EmployeeLine)
        std::abort();
    return 0;
}
