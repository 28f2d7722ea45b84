// The evaluator behind every numeric field: any text ends in a value a double holds or in one of
// the evaluator's own messages, never in inf, NaN or a crash.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        const Real value = EvalExpression(text);
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max())
            fuzz::Broken("a value no double holds", text);
        // The value went through its text; that text reads back as itself.
        const std::string again = EvalExpressionText(text);
        if (kv::ParseReal(again) != value)
            fuzz::Broken("the value's text does not read back", text + " -> " + again);
    } catch (const kv::EvalError &e) {
        const std::string message = e.what();
        if (e.Code() != kv::EvalNoValue && message.rfind("INPUT-ERROR in equation:  ", 0) != 0)
            fuzz::Broken("a message that is not the evaluator's", message);
    }
    return 0;
}
