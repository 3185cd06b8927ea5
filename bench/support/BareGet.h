#pragma once

#include <string>

namespace bench {

// One GET of url with nothing but libcurl's defaults and the reply's body discarded, from the
// creation of its handle to its cleanup; empty when it succeeded, else libcurl's reason. The caller
// has initialised libcurl.
std::string getAndDiscard(const std::string& url);

}  // namespace bench
