// A print server's reply body, as the user-name-and-password authentication reads it: decoded,
// logged, interpreted, and on acceptance made the printer list the window lists names from.
#include <cstdlib>

#include "FuzzSupport.h"
#include "common/Log.h"
#include "printservice/ReplyDecoding.h"
#include "printservice/ReplyInterpretation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace printservice;
    const auto reply = decodeReply(std::string_view(reinterpret_cast<const char*>(data), size));
    Log("dic = %@", {reply});
    const auto [result, printers] = interpretReply(reply, kUserPasswordTexts);
    if (result != kAccepted) {
        // Only an acceptance brings printers.
        if (printers || (result != kRefused && result != kNoReply)) {
            std::abort();
        }
        return 0;
    }
    if (printers) {
        for (const auto& record : *printers) {
            if (!record.is_object()) {
                std::abort();
            }
            const auto name = record.find("name");
            if (name != record.end() && name->is_string()) {
                Log("%@", {name->get<std::string>()});
            }
        }
    }
    return 0;
}
