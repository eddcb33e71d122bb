// Feeds arbitrary bytes to the save loader: parse, build a career, and for every input that
// loads, check that writing and reading it back gives the same career and the same bytes.
// What the load screen says of the input must agree: a problem exactly when it does not load.

#include "record/json_io.h"
#include "record/models.h"
#include "record/save_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kestavo;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const SaveCheck check = check_save_text(text);
    if (check.state.has_value() == !check.problem.empty()) std::abort();
    auto doc = parse_json(text);
    if (!doc) return 0;
    if (doc->is_object()) doc->erase("_meta");
    auto state = from_dict(*doc);
    if (check.state && !(state && *state == *check.state)) std::abort();
    if (!state) return 0;

    std::string first = dump_json(to_dict(*state));
    auto again = parse_json(first);
    if (!again) std::abort();  // we wrote something we cannot read
    auto reloaded = from_dict(*again);
    if (!reloaded) std::abort();
    std::string second = dump_json(to_dict(*reloaded));
    if (second != first) std::abort();
    return 0;
}
